// Drives the browser build in Chromium (through the DevTools protocol) or Firefox (through
// WebDriver BiDi) with real input events, and compares what the page shows with the
// desktop program's pictures of the same scenarios.
//
// Usage: node browsers.mjs chromium|firefox SITE_URL REFERENCE_DIR OUT_DIR
// Prints one line per check and a closing "N passed, N failed"; exits 1 on any failure.

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

const [engine, site, referenceDir, outDir] = process.argv.slice(2);
const here = path.dirname(fileURLToPath(import.meta.url));
const executables = {chromium: '/usr/bin/chromium', firefox: '/usr/bin/firefox-esr'};
const reference = JSON.parse(fs.readFileSync(path.join(referenceDir, 'scenarios.json'), 'utf8'));
fs.mkdirSync(outDir, {recursive: true});

let passed = 0;
let failed = 0;
function report(name, problem) {
  if (problem) {
    failed++;
    console.log(`FAIL ${engine} ${name}: ${problem}`);
  } else {
    passed++;
    console.log(`PASS ${engine} ${name}`);
  }
}

const consoleProblems = [];

async function launch() {
  if (!fs.existsSync(executables[engine]))
    throw new Error(`${executables[engine]} is not installed`);
  return puppeteer.launch({
    browser: engine === 'firefox' ? 'firefox' : 'chrome',
    executablePath: executables[engine],
    // Firefox gets WebGL only with a display: it runs on a private X server.
    headless: engine === 'chromium',
    args: engine === 'chromium' ? ['--no-sandbox', '--enable-unsafe-swiftshader'] : [],
    extraPrefsFirefox: {'webgl.force-enabled': true},
  });
}

// A fresh page with the program started, at a viewport of the given size.
async function openPage(browser, width = 1366, height = 768, touch = false) {
  const page = await browser.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error')
      consoleProblems.push(message.text());
  });
  page.on('pageerror', (error) => consoleProblems.push(String(error)));
  await page.setViewport({width, height, deviceScaleFactor: 1, hasTouch: touch});
  await page.goto(site, {waitUntil: 'load'});
  await page.waitForSelector('#window.shown', {timeout: 60000});
  await settle(page);
  return page;
}

// Two screen frames, so that what the last input asked for is on the screen.
async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50)));
  }));
}

async function windowBox(page) {
  return page.evaluate(() => {
    const box = document.getElementById('window').getBoundingClientRect();
    return {x: box.x, y: box.y, width: box.width, height: box.height};
  });
}

// Replays a scenario's steps, with the mouse or with one finger; secondFinger puts a
// second finger down and lifts it in the middle of the drag.
async function replay(page, scenario, {secondFinger = false} = {}) {
  const origin = await windowBox(page);
  const at = (step) => ({x: origin.x + step.at[0], y: origin.y + step.at[1]});
  let finger = null;
  let moves = 0;
  for (const step of scenario.steps) {
    const p = step.at ? at(step) : null;
    if (step.type === 'click') {
      await page.mouse.click(p.x, p.y);
    } else if (step.type === 'key') {
      await page.keyboard.press(step.key);
    } else if (!scenario.touch) {
      if (step.type === 'press') {
        await page.mouse.move(p.x, p.y);
        await page.mouse.down();
      } else if (step.type === 'move') {
        await page.mouse.move(p.x, p.y);
      } else {
        await page.mouse.move(p.x, p.y);
        await page.mouse.up();
      }
    } else if (step.type === 'press') {
      finger = await page.touchscreen.touchStart(p.x, p.y);
    } else if (step.type === 'move') {
      await finger.move(p.x, p.y);
      if (secondFinger && ++moves === 4) {
        // Another finger on the canvas, far from every point, held for a move and lifted.
        const other = await page.touchscreen.touchStart(origin.x + 700, origin.y + 600);
        await other.move(origin.x + 720, origin.y + 620);
        await finger.move(p.x, p.y);
        await other.end();
      }
    } else {
      await finger.end();
      finger = null;
    }
    await settle(page);
  }
  await settle(page);
}

async function shoot(page, scenario, file) {
  const box = await windowBox(page);
  const clip = scenario.compare === 'canvas'
    ? {x: box.x + reference.canvas[0], y: box.y + reference.canvas[1],
       width: reference.canvas[2], height: reference.canvas[3]}
    : box;
  await page.screenshot({path: file, clip});
}

function compare(name, shotFile) {
  try {
    execFileSync('/usr/bin/python3', [path.join(here, 'compare.py'),
      path.join(referenceDir, name + '.png'), shotFile,
      path.join(outDir, `${engine}-${name}-differences.png`)], {encoding: 'utf8'});
    return null;
  } catch (error) {
    return (error.stdout || String(error)).trim();
  }
}

async function scenarioChecks(browser) {
  for (const scenario of reference.scenarios) {
    const variants = [{label: scenario.name}];
    if (scenario.name === 'touch-drag-p')
      variants.push({label: 'touch-drag-p-second-finger', secondFinger: true});
    for (const variant of variants) {
      let page;
      try {
        page = await openPage(browser, 1366, 768, scenario.touch);
        await replay(page, scenario, variant);
        const file = path.join(outDir, `${engine}-${variant.label}.png`);
        await shoot(page, scenario, file);
        report(variant.label, compare(scenario.name, file));
      } catch (error) {
        report(variant.label, String(error));
      } finally {
        if (page)
          await page.close();
      }
    }
  }
}

// The whole window on the screen, scaled evenly where the screen is smaller.
async function fitChecks(browser) {
  for (const [width, height] of [[1366, 650], [1180, 740], [1920, 1080]]) {
    const name = `fits-${width}x${height}`;
    let page;
    try {
      page = await openPage(browser, width, height);
      const box = await windowBox(page);
      const scroll = await page.evaluate(() => [document.documentElement.scrollWidth,
        document.documentElement.scrollHeight]);
      const ratio = box.width / 1014;
      const problems = [];
      if (box.x < 0 || box.y < 0 || box.x + box.width > width + 0.5 ||
          box.y + box.height > height + 0.5)
        problems.push(`window at ${JSON.stringify(box)}`);
      if (Math.abs(box.height / 700 - ratio) > 0.002)
        problems.push(`scaled unevenly: ${ratio} and ${box.height / 700}`);
      if (scroll[0] > width || scroll[1] > height)
        problems.push(`the page scrolls: ${scroll}`);
      if (height >= 700 + 8 && width >= 1014 + 48 && ratio !== 1)
        problems.push(`scaled to ${ratio} where it fits`);
      report(name, problems.join('; '));
    } catch (error) {
      report(name, String(error));
    } finally {
      if (page)
        await page.close();
    }
  }
}

// A name typed in Japanese reaches the name dialog as typed. Chromium composes it as an
// input method does; Firefox's driver can only type the finished characters.
async function nameCheck(browser) {
  const name = 'japanese-name';
  let page;
  try {
    page = await openPage(browser);
    const origin = await windowBox(page);
    const [x, y] = reference.controls.Command6;
    await page.mouse.click(origin.x + x, origin.y + y);
    await page.waitForSelector('#name-dialog[open]', {timeout: 10000});
    await page.focus('#name-field');
    if (engine === 'chromium') {
      const session = await page.createCDPSession();
      for (const composing of ['や', 'やま', 'やまだ', '山田'])
        await session.send('Input.imeSetComposition',
                           {text: composing, selectionStart: composing.length,
                            selectionEnd: composing.length});
      await session.send('Input.insertText', {text: '山田'});
      for (const composing of ['は', 'はな', 'はなこ', '花子'])
        await session.send('Input.imeSetComposition',
                           {text: composing, selectionStart: composing.length,
                            selectionEnd: composing.length});
      await session.send('Input.insertText', {text: '花子'});
    } else {
      await page.keyboard.type('山田花子');
    }
    const value = await page.$eval('#name-field', (field) => field.value);
    await page.click('#name-cancel');
    await page.waitForFunction(() => !document.querySelector('#name-dialog[open]'));
    report(name, value === '山田花子' ? null : `the field holds "${value}"`);
  } catch (error) {
    report(name, String(error));
  } finally {
    if (page)
      await page.close();
  }
}

let browser;
try {
  browser = await launch();
  await scenarioChecks(browser);
  await fitChecks(browser);
  await nameCheck(browser);
} catch (error) {
  report('start', String(error));
} finally {
  if (browser)
    await browser.close();
}
report('console', consoleProblems.length ? consoleProblems.slice(0, 5).join(' | ') : null);
console.log(`${engine}: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
