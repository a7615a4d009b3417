// Drives the browser build in Chromium (through the DevTools protocol) or Firefox (through
// WebDriver BiDi) with real input events, and compares what the page shows with the
// desktop program's pictures of the same scenarios.
//
// Usage: node browsers.mjs chromium|firefox SITE_DIR REFERENCE_DIR OUT_DIR
// Serves SITE_DIR itself (so that it can take the network away). Prints one line per
// check and a closing "N passed, N failed"; exits 1 on any failure.

import {execFileSync, spawn} from 'node:child_process';
import {createHash} from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

const [engine, siteDir, referenceDir, outDir] = process.argv.slice(2);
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

// --- The site's server ----------------------------------------------------------------

async function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const {port: free} = probe.address();
      probe.close(() => resolve(free));
    });
  });
}
const port = await freePort();
const site = `http://127.0.0.1:${port}/`;
let server = null;

// serve.py on a port, once it answers.
async function serve(onPort, dir, options = []) {
  const child = spawn('/usr/bin/python3',
                      [path.join(here, 'serve.py'), String(onPort), dir, ...options],
                      {stdio: 'ignore'});
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((resolve) => {
      const socket = net.connect(onPort, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.on('error', () => resolve(false));
    });
    if (up)
      return child;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  child.kill();
  throw new Error('the site server did not start');
}

async function stopChild(child) {
  if (child.exitCode !== null || child.signalCode !== null)
    return;
  const stopped = new Promise((resolve) => child.once('exit', resolve));
  child.kill();
  await stopped;
}

async function startServer(dir = siteDir) {
  server = await serve(port, dir);
}

async function stopServer() {
  if (!server)
    return;
  await stopChild(server);
  server = null;
}

// A copy of the site on an origin of its own, which no service worker has served yet: its
// files are links to the built ones until a check puts a file of its own in their place.
// Its host has every file checked with it, so that the browser's own cache cannot stand
// in for the worker.
async function startSiteCopy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'inscribed-angle-site-'));
  execFileSync('cp', ['-rs', path.resolve(siteDir) + '/.', dir]);
  const copyPort = await freePort();
  let child = await serve(copyPort, dir, ['--no-cache']);
  return {
    url: `http://127.0.0.1:${copyPort}/`,
    dir,
    // Replaces one of its files, as a new version on the host would, the file's
    // precompressed twins left out.
    replace(name, content) {
      for (const twin of ['', '.br', '.gz'])
        fs.rmSync(path.join(dir, name + twin), {force: true});
      fs.writeFileSync(path.join(dir, name), content);
    },
    async stopServing() {
      if (child)
        await stopChild(child);
      child = null;
    },
    async remove() {
      await this.stopServing();
      fs.rmSync(dir, {recursive: true, force: true});
    },
  };
}

async function launch(extraArgs = []) {
  if (!fs.existsSync(executables[engine]))
    throw new Error(`${executables[engine]} is not installed`);
  return puppeteer.launch({
    browser: engine === 'firefox' ? 'firefox' : 'chrome',
    executablePath: executables[engine],
    headless: engine === 'chromium',
    args: engine === 'chromium' ? ['--no-sandbox', ...extraArgs] : [],
  });
}

// A fresh page with the program started, at a viewport of the given size.
async function openPage(browser, width = 1366, height = 768, touch = false, prepare = null,
                        url = site) {
  const page = await browser.newPage();
  if (prepare)
    await prepare(page);
  page.on('console', (message) => {
    if (message.type() === 'error')
      consoleProblems.push(message.text());
  });
  page.on('pageerror', (error) => consoleProblems.push(String(error)));
  await page.setViewport({width, height, deviceScaleFactor: 1, hasTouch: touch});
  await page.goto(url, {waitUntil: 'load'});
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
// second finger down and lifts it in the middle of the drag; rePress rests a second finger
// there, lifts the dragging one and presses it again where it was, to drag on. A pencil is
// a pen, clicks included, that also sends touch events of touchType "stylus" at the same
// place, as an iPad's does; they are made in the page, since neither DevTools' touch
// points nor the Touch constructor here carry the type.
async function replay(page, scenario,
                      {secondFinger = false, rePress = false, pen = false, pencil = false} = {}) {
  const origin = await windowBox(page);
  const at = (step) => ({x: origin.x + step.at[0], y: origin.y + step.at[1]});
  const session = pen || pencil ? await page.createCDPSession() : null;
  const stylusTouch = (type, p) => page.evaluate((type, x, y) => {
    const canvas = document.elementFromPoint(x, y);
    const touch = new Touch({identifier: 7, target: canvas, clientX: x, clientY: y,
                             screenX: x, screenY: y, pageX: x, pageY: y});
    Object.defineProperty(touch, 'touchType', {value: 'stylus'});
    const down = type === 'touchend' ? [] : [touch];
    canvas.dispatchEvent(new TouchEvent(type, {
      bubbles: true, cancelable: true, composed: true, view: window,
      touches: down, targetTouches: down, changedTouches: [touch]}));
  }, type, p.x, p.y);
  const penEvent = async (type, p, buttons) => {
    await session.send('Input.dispatchMouseEvent', {
      type, x: p.x, y: p.y, button: 'left', buttons, clickCount: 1, pointerType: 'pen'});
    const touchType = {mousePressed: 'touchstart', mouseReleased: 'touchend'}[type] ||
                      (buttons ? 'touchmove' : null);
    if (pencil && touchType)
      await stylusTouch(touchType, p);
  };
  let finger = null;
  let resting = null;
  let moves = 0;
  for (const step of scenario.steps) {
    const p = step.at ? at(step) : null;
    if (step.type === 'click' && pencil) {
      await penEvent('mouseMoved', p, 0);
      await penEvent('mousePressed', p, 1);
      await penEvent('mouseReleased', p, 0);
    } else if (step.type === 'click') {
      await page.mouse.click(p.x, p.y);
    } else if (step.type === 'key') {
      await page.keyboard.press(step.key);
    } else if (pen || pencil) {
      if (step.type === 'press') {
        await penEvent('mouseMoved', p, 0);
        await penEvent('mousePressed', p, 1);
      } else {
        await penEvent(step.type === 'move' ? 'mouseMoved' : 'mouseReleased', p,
                       step.type === 'move' ? 1 : 0);
      }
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
      if (rePress && ++moves === 4) {
        resting = await page.touchscreen.touchStart(origin.x + 700, origin.y + 600);
        await finger.end();
        await settle(page);
        finger = await page.touchscreen.touchStart(p.x, p.y);
      }
    } else {
      await finger.end();
      finger = null;
      if (resting)
        await resting.end();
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

// A problem unless this browser really has no WebGL.
async function webGLOff(page) {
  const kinds = await page.evaluate(() => ['webgl', 'webgl2'].filter(
      (kind) => document.createElement('canvas').getContext(kind) !== null));
  return kinds.length ? `the browser still has ${kinds.join(' and ')}` : null;
}

// Counts the touch events of a pencil: those sent, and those that got past the page into
// the window that the program listens in.
function countPencilTouches(page) {
  return page.evaluateOnNewDocument(() => {
    const counted = window.pencilTouchesForTest = {sent: 0, reached: 0};
    const pencil = (event) =>
      Array.from(event.changedTouches).every((touch) => touch.touchType === 'stylus');
    const types = ['touchstart', 'touchmove', 'touchend', 'touchcancel'];
    for (const type of types)
      window.addEventListener(type, (event) => counted.sent += pencil(event), {capture: true});
    document.addEventListener('DOMContentLoaded', () => {
      const box = document.getElementById('window');
      for (const type of box ? types : [])
        box.addEventListener(type, (event) => counted.reached += pencil(event));
    });
  });
}

async function pencilTouchesStopped(page) {
  const {sent, reached} = await page.evaluate(() => window.pencilTouchesForTest);
  if (!sent)
    return 'the pencil sent no touch events';
  return reached ? `${reached} of the pencil's ${sent} touch events reached the window` : null;
}

async function scenarioChecks(browser, only = null) {
  for (const scenario of reference.scenarios) {
    if (only && !only.scenarios.includes(scenario.name))
      continue;
    const variants = only ? [{label: scenario.name + only.suffix, check: only.check}]
                          : [{label: scenario.name}];
    if (!only && scenario.name === 'touch-drag-p') {
      variants.push({label: 'touch-drag-p-second-finger', secondFinger: true});
      variants.push({label: 'touch-drag-p-re-press', rePress: true});
    }
    // DevTools can say that the pointer is a pen, as a Chromebook's stylus is.
    if (!only && scenario.name === 'mouse-drag-p' && engine === 'chromium') {
      variants.push({label: 'pen-drag-p', pen: true});
      // An iPad's pencil, on a screen that takes touches: the program gets the pen alone.
      variants.push({label: 'pencil-drag-p', pencil: true, touch: true,
                     prepare: countPencilTouches, check: pencilTouchesStopped});
    }
    for (const variant of variants) {
      let page;
      try {
        page = await openPage(browser, 1366, 768, variant.touch ?? scenario.touch,
                              variant.prepare);
        await replay(page, scenario, variant);
        const file = path.join(outDir, `${engine}-${variant.label}.png`);
        await shoot(page, scenario, file);
        report(variant.label, (variant.check && await variant.check(page)) ||
                                  compare(scenario.name, file));
      } catch (error) {
        report(variant.label, String(error));
      } finally {
        if (page)
          await page.close();
      }
    }
  }
}

// The canvas keeps one pixel of its own for each device pixel when the ratio of device
// pixels to CSS pixels changes with a resize, as a browser's zoom does, and back.
// (DevTools' emulation of the ratio alone sends the page no event at all.)
async function ratioCheck(browser) {
  let page;
  try {
    page = await openPage(browser);
    const problems = [];
    for (const [ratio, width] of [[2, 1300], [1, 1366]]) {
      await page.setViewport({width, height: 768, deviceScaleFactor: ratio});
      await settle(page);
      const size = await page.evaluate(() => {
        // The window's canvas, inside the shadow root that Qt gives the screen.
        const canvas = document.querySelector('#window > div').shadowRoot.querySelector('canvas');
        return [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight];
      });
      if (size[0] !== size[2] * ratio || size[1] !== size[3] * ratio)
        problems.push(`at ${ratio}, a canvas of ${size[0]} x ${size[1]} for ${size[2]} x ${size[3]}`);
    }
    report('device-pixel-ratio', problems.join('; '));
  } catch (error) {
    report('device-pixel-ratio', String(error));
  } finally {
    if (page)
      await page.close();
  }
}

// The whole window on the screen, scaled evenly where the screen is smaller, centred in the
// room left of the full-screen button's strip and clear of that button. An iPad on its
// side (1024 x 700) is the size where the strip's width decides the scale.
const toolbarWidth = 48;
async function fitChecks(browser) {
  for (const [width, height] of [[1366, 650], [1180, 740], [1920, 1080], [1024, 700]]) {
    const name = `fits-${width}x${height}`;
    let page;
    try {
      page = await openPage(browser, width, height);
      const box = await windowBox(page);
      const scroll = await page.evaluate(() => [document.documentElement.scrollWidth,
        document.documentElement.scrollHeight]);
      const button = await page.evaluate(() => {
        const shown = document.getElementById('fullscreen');
        const r = shown.getBoundingClientRect();
        return shown.hidden ? null : {x: r.x, y: r.y, width: r.width, height: r.height};
      });
      const ratio = box.width / 1014;
      const problems = [];
      if (box.x < 0 || box.y < 0 || box.x + box.width > width + 0.5 ||
          box.y + box.height > height + 0.5)
        problems.push(`window at ${JSON.stringify(box)}`);
      if (Math.abs(box.height / 700 - ratio) > 0.002)
        problems.push(`scaled unevenly: ${ratio} and ${box.height / 700}`);
      if (scroll[0] > width || scroll[1] > height)
        problems.push(`the page scrolls: ${scroll}`);
      if (height >= 700 + 8 && width >= 1014 + toolbarWidth && ratio !== 1)
        problems.push(`scaled to ${ratio} where it fits`);
      if (Math.abs(box.x - (width - toolbarWidth - box.width) / 2) > 1 ||
          Math.abs(box.y - (height - box.height) / 2) > 1)
        problems.push(`not centred: at ${box.x}, ${box.y}, ${box.width} x ${box.height}`);
      if (button && box.x < button.x + button.width && button.x < box.x + box.width &&
          box.y < button.y + button.height && button.y < box.y + box.height)
        problems.push(`the 全画面 button at ${button.x}, ${button.y} covers the window`);
      report(name, problems.join('; '));
    } catch (error) {
      report(name, String(error));
    } finally {
      if (page)
        await page.close();
    }
  }
}

// The first files handed to the page in small pieces, each file's last byte alone, with
// their sizes in files.json multiplied by sizeShare; records what the progress bar and its
// figure show, with how many of the bytes had been handed over by then.
function inPieces(page, sizeShare) {
  return page.evaluateOnNewDocument((sizeShare) => {
    const seen = window.progressForTest = {total: 0, handed: 0, shown: []};
    const fetchFromServer = window.fetch.bind(window);
    let first = [];
    window.fetch = async (input, init) => {
      const response = await fetchFromServer(input, init);
      const name = String(input);
      if (name === 'files.json') {
        const files = await response.json();
        first = files.first.map((file) => file.name);
        seen.total = files.first.reduce((sum, file) => sum + file.size, 0);
        for (const file of files.first)
          file.size = Math.floor(file.size * sizeShare);
        return new Response(JSON.stringify(files), {headers: {'Content-Type': 'application/json'}});
      }
      if (!first.includes(name))
        return response;
      const bytes = new Uint8Array(await response.arrayBuffer());
      let at = 0;
      return new Response(new ReadableStream({
        pull(controller) {
          const end = at < bytes.length - 1 ? Math.min(at + 4096, bytes.length - 1) : bytes.length;
          seen.handed += end - at;
          controller.enqueue(bytes.slice(at, end));
          at = end;
          if (at === bytes.length)
            controller.close();
        },
      }, {highWaterMark: 0}));
    };
    const record = (what, value) => seen.shown.push({what, value, handed: seen.handed});
    const bar = Object.getOwnPropertyDescriptor(HTMLProgressElement.prototype, 'value');
    Object.defineProperty(HTMLProgressElement.prototype, 'value', {...bar, set(value) {
      record('bar', Number(value));
      bar.set.call(this, value);
    }});
    const text = Object.getOwnPropertyDescriptor(Node.prototype, 'textContent');
    Object.defineProperty(Node.prototype, 'textContent', {...text, set(value) {
      if (this.id === 'percent')
        record('figure', parseFloat(value));
      text.set.call(this, value);
    }});
  }, sizeShare);
}

// The progress bar and its figure: 100 % with the last byte and not before, and never
// more, also where files.json understates the files' sizes (a host that kept an older
// files.json).
async function progressChecks(browser) {
  for (const [name, sizeShare] of [['progress-to-the-last-byte', 1],
    ['progress-sizes-understated', 0.5]]) {
    let page;
    try {
      page = await openPage(browser, 1366, 768, false, (p) => inPieces(p, sizeShare));
      const {total, shown} = await page.evaluate(() => window.progressForTest);
      const problems = [];
      for (const what of ['bar', 'figure']) {
        const values = shown.filter((s) => s.what === what);
        const over = values.find((s) => s.value > 100);
        const early = values.find((s) => s.value >= 100 && s.handed < total);
        if (!values.length)
          problems.push(`the ${what} never changed`);
        else if (values[values.length - 1].value !== 100)
          problems.push(`the ${what} ends at ${values[values.length - 1].value} %`);
        if (over)
          problems.push(`the ${what} shows ${over.value} %`);
        if (sizeShare === 1 && early)
          problems.push(`the ${what} shows 100 % at ${early.handed} of ${total} bytes`);
      }
      report(name, problems.join('; '));
    } catch (error) {
      report(name, String(error));
    } finally {
      if (page)
        await page.close();
    }
  }
}

// 拡大 at a projector's 1920 x 1080: the window fills the screen evenly, wholly in view,
// and the canvas has one pixel for each of the screen's (Qt draws at the larger ratio);
// off again, the window is the desktop's picture pixel for pixel.
async function enlargeCheck(browser) {
  const [width, height] = [1920, 1080];
  let page;
  try {
    page = await openPage(browser, width, height);
    const problems = [];
    const measure = () => page.evaluate(() => {
      const canvas = document.querySelector('#window > div').shadowRoot.querySelector('canvas');
      const box = canvas.getBoundingClientRect();
      return {pressed: document.getElementById('enlarge').getAttribute('aria-pressed'),
              canvas: [canvas.width, canvas.height, box.width, box.height]};
    });
    await page.click('#enlarge');
    await settle(page);
    const box = await windowBox(page);
    const on = await measure();
    await page.screenshot({path: path.join(outDir, `${engine}-enlarged-${width}x${height}.png`)});
    const scale = box.width / 1014;
    if (on.pressed !== 'true')
      problems.push(`拡大 is aria-pressed="${on.pressed}"`);
    if (box.width < 0.9 * width && box.height < 0.9 * height)
      problems.push(`the window fills only ${Math.round(box.width)} x ${Math.round(box.height)}`);
    if (Math.abs(box.height / 700 - scale) > 0.002)
      problems.push(`scaled unevenly: ${scale} and ${box.height / 700}`);
    if (box.x < 0 || box.y < 0 || box.x + box.width > width + 0.5 || box.y + box.height > height + 0.5)
      problems.push(`window at ${JSON.stringify(box)}`);
    // The viewport's device pixel ratio is 1: one canvas pixel per CSS pixel on the screen.
    if (Math.abs(on.canvas[0] - on.canvas[2]) > 1 || Math.abs(on.canvas[1] - on.canvas[3]) > 1)
      problems.push(`a canvas of ${on.canvas[0]} x ${on.canvas[1]} shown at ${on.canvas[2]} x ${on.canvas[3]}`);
    await page.click('#enlarge');
    await settle(page);
    const off = await measure();
    if (off.pressed !== 'false')
      problems.push(`off, 拡大 is aria-pressed="${off.pressed}"`);
    const file = path.join(outDir, `${engine}-enlarged-off.png`);
    await shoot(page, {compare: 'window'}, file);
    const picture = compare('initial', file);
    if (picture)
      problems.push(`off again: ${picture}`);
    report('enlarge-1920x1080', problems.join('; '));
  } catch (error) {
    report('enlarge-1920x1080', String(error));
  } finally {
    if (page)
      await page.close();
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

// --- Printing, the end page, offline, the manifest --------------------------------------

const cancelButton = (page) => page.click('#name-cancel');

// Starts 印刷 and answers the name dialog: with a name and OK, or cancels it (by default
// with キャンセル).
async function askToPrint(page, name, cancel = cancelButton) {
  const origin = await windowBox(page);
  const [x, y] = reference.controls.Command6;
  await page.mouse.click(origin.x + x, origin.y + y);
  await page.waitForSelector('#name-dialog[open]', {timeout: 10000});
  if (name === null) {
    await cancel(page);
  } else {
    await page.type('#name-field', name);
    await page.click('#name-ok');
  }
  await page.waitForFunction(() => !document.querySelector('#name-dialog[open]'));
}

// Records what the page hands the browser to show; blocked, it opens nothing.
async function watchOpened(page, blocked) {
  await page.evaluate(fs.readFileSync(path.join(here, 'watch_opened.js'), 'utf8') +
                      `watchOpened(${blocked});`);
}

async function openedPdf(page) {
  // Polled by time: with the printed page's tab in front, this one has no frames.
  await page.waitForFunction(() => window.openedForTest.length > 0, {timeout: 30000, polling: 100});
  const bytes = await page.evaluate(async () => {
    const data = new Uint8Array(await (await fetch(window.openedForTest[0])).arrayBuffer());
    let text = '';
    for (const byte of data)
      text += String.fromCharCode(byte);
    return btoa(text);
  });
  return Buffer.from(bytes, 'base64');
}

function pdfProblems(file, name) {
  const problems = [];
  const run = (tool, args) => execFileSync(tool, args, {encoding: 'utf8'});
  const text = run('pdftotext', ['-layout', file, '-']);
  for (const expected of ['名前：' + name, '初期画面', '跡を残す', 'nonClear', '印刷', '終了']) {
    if (!text.includes(expected))
      problems.push(`no "${expected}" in its text`);
  }
  const info = run('pdfinfo', [file]);
  if (!info.includes('円周角の定理') || !info.includes(name))
    problems.push('its title is not the program\'s and the name');
  if (!/Pages:\s+1\n/.test(info))
    problems.push('not one page');
  if (!/Page size:\s+84[12](\.\d+)? x 595(\.\d+)?/.test(info))
    problems.push('not an A4 landscape page');
  // The canvas as one image of its own pixels, stored losslessly, as on the desktop; the
  // controls' shading may come as small pictures of the style's.
  const images = run('pdfimages', ['-list', file]).split('\n').slice(2).filter((l) => l.trim());
  const canvas = images.filter((line) => /^\s*\d+\s+\d+\s+image\s+878\s+630\s/.test(line));
  if (canvas.length !== 1)
    problems.push(`${canvas.length} images of the canvas instead of one`);
  if (images.some((line) => /\b(jpeg|jpx|jbig2|ccitt)\b/.test(line)))
    problems.push('a lossy image');
  return problems;
}

async function printChecks(browser) {
  let page;
  try {
    page = await openPage(browser);
    await watchOpened(page, false);
    await askToPrint(page, '山田花子');
    const file = path.join(outDir, `${engine}-print.pdf`);
    fs.writeFileSync(file, await openedPdf(page));
    const problems = pdfProblems(file, '山田花子');
    // The browser opened it in a tab of its own, as a print from a press of OK should.
    if (!(await page.evaluate(() => window.tabOpenedForTest[0])))
      problems.push('the browser blocked the tab of the printed page');
    report('print-pdf', problems.join('; '));
  } catch (error) {
    report('print-pdf', String(error));
  } finally {
    if (page)
      await page.close();
  }
  // Cancelled, with キャンセル or with Escape: nothing printed, the figure as it was, and
  // then 印刷 asks again and prints.
  const cancels = [
    ['print-cancelled', cancelButton],
    ['print-escaped', (p) => p.keyboard.press('Escape')],
  ];
  for (const [name, cancel] of cancels) {
    page = null;
    try {
      page = await openPage(browser);
      await watchOpened(page, false);
      await askToPrint(page, null, cancel);
      await settle(page);
      const file = path.join(outDir, `${engine}-${name}.png`);
      await shoot(page, {compare: 'window'}, file);
      const opened = await page.evaluate(() => window.openedForTest.length);
      let problem = opened ? 'a PDF was handed to the browser' : compare('initial', file);
      if (!problem) {
        problem = await askToPrint(page, 'A').then(() => openedPdf(page)).then(
            () => null, (error) => `印刷 a second time: ${error}`);
      }
      report(name, problem);
    } catch (error) {
      report(name, String(error));
    } finally {
      if (page)
        await page.close();
    }
  }
  // A blocked new tab: the page says so and offers the file to save.
  try {
    page = await openPage(browser);
    await watchOpened(page, true);
    await askToPrint(page, 'A');
    await page.waitForSelector('#message-dialog[open]', {timeout: 30000});
    const link = await page.$eval('#message-save', (a) => ({
      href: a.href, file: a.download, shown: !a.closest('[hidden]'),
      text: document.getElementById('message-text').textContent}));
    const problems = [];
    if (!link.shown || !link.href.startsWith('blob:'))
      problems.push('no link to save the PDF');
    if (!/^円周角の定理_\d{4}-\d{2}-\d{2}_\d{6}\.pdf$/.test(link.file))
      problems.push(`the file is named "${link.file}"`);
    if (!/PDF/.test(link.text))
      problems.push(`the message says "${link.text}"`);
    report('print-blocked', problems.join('; '));
  } catch (error) {
    report('print-blocked', String(error));
  } finally {
    await page.close();
  }
}

// A fresh page in a context of its own, which no service worker serves, with the face
// for names answered by answerFace(request) instead of the server.
async function openWithFace(browser, answerFace) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (request.url().endsWith('/fonts/page-gothic-whole.ttf'))
      answerFace(request);
    else
      request.continue();
  });
  // The face's own failure is the browser's to report.
  page.on('console', (message) => {
    if (message.type() === 'error' && !message.location().url?.endsWith('page-gothic-whole.ttf'))
      consoleProblems.push(message.text());
  });
  page.on('pageerror', (error) => consoleProblems.push(String(error)));
  await page.setViewport({width: 1366, height: 768, deviceScaleFactor: 1});
  await page.goto(site, {waitUntil: 'load'});
  await page.waitForSelector('#window.shown', {timeout: 60000});
  await settle(page);
  return {page, context};
}

// 印刷 with the name typed, and OK pressed: the dialog may stay open.
async function typeNameAndPress(page, name) {
  const origin = await windowBox(page);
  const [x, y] = reference.controls.Command6;
  await page.mouse.click(origin.x + x, origin.y + y);
  await page.waitForSelector('#name-dialog[open]', {timeout: 10000});
  await page.type('#name-field', name);
  await pressNameButton(page, '#name-ok');
}

// Presses a button of the name dialog and waits until the page has answered, or shows a
// note or its waiting state.
async function pressNameButton(page, id) {
  await page.click(id);
  await page.waitForFunction(() => !document.querySelector('#name-dialog[open]') ||
                                 !document.getElementById('name-note').hidden ||
                                 !document.getElementById('name-status').hidden,
                             {timeout: 30000, polling: 100});
}

// Names print in every character that the desktop's faces have, read back from the PDF
// (common surnames beyond JIS X 0208: 﨑, 髙, 德, 栁, 濵).
async function namesCheck(browser) {
  const name = '山﨑 髙橋 德栁 濵';
  let page;
  try {
    page = await openPage(browser);
    await watchOpened(page, false);
    await askToPrint(page, name);
    const file = path.join(outDir, `${engine}-print-names.pdf`);
    fs.writeFileSync(file, await openedPdf(page));
    report('print-names', pdfProblems(file, name).join('; '));
  } catch (error) {
    report('print-names', String(error));
  } finally {
    if (page)
      await page.close();
  }
}

// A character in no face is named before anything is printed; the learner may print
// without it.
async function missingCharacterCheck(browser) {
  let page;
  try {
    page = await openPage(browser);
    await watchOpened(page, false);
    const origin = await windowBox(page);
    const [x, y] = reference.controls.Command6;
    await page.mouse.click(origin.x + x, origin.y + y);
    await page.waitForSelector('#name-dialog[open]', {timeout: 10000});
    await page.type('#name-field', '𠮷田');
    // A control character, which no keyboard types, as a paste may bring it.
    await page.$eval('#name-field', (field) => {
      field.value += '\u0007花子😀';
    });
    await pressNameButton(page, '#name-ok');
    const shown = await page.evaluate(() => ({
      note: document.getElementById('name-note').hidden ? ''
          : document.getElementById('name-note').textContent,
      without: !document.getElementById('name-without').hidden,
      open: !!document.querySelector('#name-dialog[open]'),
      handed: window.openedForTest.length}));
    const problems = [];
    for (const expected of ['「𠮷」', 'U+0007', '「😀」'])
      if (!shown.note.includes(expected))
        problems.push(`the note "${shown.note}" does not name ${expected}`);
    if (shown.note.includes('「田」'))
      problems.push(`the note "${shown.note}" names a character the face has`);
    if (!shown.open || !shown.without || shown.handed)
      problems.push(`after OK: ${JSON.stringify(shown)}`);
    if (!problems.length) {
      await pressNameButton(page, '#name-without');
      const file = path.join(outDir, `${engine}-print-without.pdf`);
      fs.writeFileSync(file, await openedPdf(page));
      problems.push(...pdfProblems(file, '田花子'));
    }
    report('name-missing-character', problems.join('; '));
  } catch (error) {
    report('name-missing-character', String(error));
  } finally {
    if (page)
      await page.close();
  }
}

// The face for names, failing (a 404) or slow: nothing printed with holes, the wait and
// the failure said in the dialog, and the printed page's tab opened within the press of
// OK however long the face takes.
async function faceChecks(browser) {
  let opened = null;
  try {
    opened = await openWithFace(browser, (request) => request.respond({status: 404}));
    const {page} = opened;
    await watchOpened(page, false);
    await typeNameAndPress(page, '佐藤花子');
    await page.waitForFunction(() => !document.getElementById('name-note').hidden,
                               {timeout: 30000, polling: 100});
    const shown = await page.evaluate(() => ({
      note: document.getElementById('name-note').textContent,
      handed: window.openedForTest.length}));
    const problems = [];
    if (!shown.note.includes('書体を読み込めません'))
      problems.push(`the dialog says "${shown.note}"`);
    if (shown.handed)
      problems.push('a PDF was handed to the browser');
    report('print-face-fails', problems.join('; '));
  } catch (error) {
    report('print-face-fails', String(error));
  } finally {
    if (opened)
      await opened.context.close();
  }
  opened = null;
  try {
    let release = null;
    const held = new Promise((resolve) => {
      release = resolve;
    });
    opened = await openWithFace(browser, (request) => held.then(() => request.continue()));
    const {page} = opened;
    await watchOpened(page, false);
    await typeNameAndPress(page, '佐藤花子');
    const status = await page.$eval('#name-status', (p) => p.textContent);
    const tab = await page.evaluate(() => [window.tabOpenedForTest[0], window.tabInPressForTest[0]]);
    release();
    const file = path.join(outDir, `${engine}-print-slow-face.pdf`);
    fs.writeFileSync(file, await openedPdf(page));
    const problems = pdfProblems(file, '佐藤花子');
    if (!status.includes('書体'))
      problems.push(`while the face comes, the dialog says "${status}"`);
    if (tab[0] !== true || tab[1] !== true)
      problems.push(`the tab: opened ${tab[0]}, within the press ${tab[1]}`);
    report('print-slow-face', problems.join('; '));
  } catch (error) {
    report('print-slow-face', String(error));
  } finally {
    if (opened)
      await opened.context.close();
  }
}

// The printed page's tab outlives its program's tab: after 終了 and starting again, the
// PDF's own address still gives the PDF, as a reload of that tab asks for it.
async function pdfTabCheck(browser) {
  let page;
  try {
    page = await openPage(browser);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller)
        await new Promise((resolve) => setTimeout(resolve, 50));
    });
    const before = new Set(await browser.pages());
    await askToPrint(page, '山田花子');
    let address = null;
    for (let i = 0; i < 300 && !address; i++) {
      for (const other of await browser.pages())
        if (!before.has(other) && other.url() !== 'about:blank')
          address = other.url();
      if (!address)
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    if (!address)
      throw new Error('no tab of the printed page');
    // Back to the program's tab, as the learner goes.
    await page.bringToFront();
    const origin = await windowBox(page);
    const [x, y] = reference.controls.Command2;
    await page.mouse.click(origin.x + x, origin.y + y);
    await page.waitForSelector('#ended:not([hidden])', {timeout: 10000});
    await Promise.all([page.waitForNavigation({waitUntil: 'load'}), page.click('#restart')]);
    await page.waitForSelector('#window.shown', {timeout: 60000});
    const loaded = await page.evaluate(async (url) => {
      try {
        const response = await fetch(url);
        const start = new Uint8Array(await response.arrayBuffer()).slice(0, 5);
        return {status: response.status, type: response.headers.get('Content-Type'),
                start: String.fromCharCode(...start)};
      } catch (error) {
        return {error: String(error)};
      }
    }, address);
    report('pdf-tab-after-reload', loaded.status === 200 && loaded.type === 'application/pdf' &&
                                       loaded.start === '%PDF-'
                                   ? null : `${address} then gives ${JSON.stringify(loaded)}`);
  } catch (error) {
    report('pdf-tab-after-reload', String(error));
  } finally {
    if (page)
      await page.close();
    for (const other of await browser.pages())
      if (other.url().includes('/printed/'))
        await other.close();
  }
}

// The page ships a strict policy (scripts from its own address and WebAssembly only) and
// works under it: it starts, takes a drag, prints, and breaks no rule of the policy.
async function strictPolicyCheck(browser) {
  const policy = "script-src 'self' 'wasm-unsafe-eval'";
  let page;
  try {
    page = await openPage(browser, 1366, 768, false, (fresh) => fresh.evaluateOnNewDocument(() => {
      window.violationsForTest = [];
      document.addEventListener('securitypolicyviolation', (event) => {
        window.violationsForTest.push(`${event.violatedDirective}: ${event.blockedURI}`);
      });
    }));
    const shipped = await page.$eval('meta[http-equiv="Content-Security-Policy"]',
                                     (meta) => meta.content).catch(() => null);
    const drag = reference.scenarios.find((s) => s.name === 'mouse-drag-p');
    await replay(page, drag);
    const file = path.join(outDir, `${engine}-strict-policy.png`);
    await shoot(page, drag, file);
    await watchOpened(page, false);
    await askToPrint(page, '山田花子');
    const pdf = path.join(outDir, `${engine}-strict-policy.pdf`);
    fs.writeFileSync(pdf, await openedPdf(page));
    const problems = [];
    if (shipped !== policy)
      problems.push(`the page's policy is ${JSON.stringify(shipped)}`);
    problems.push(...await page.evaluate(() => window.violationsForTest));
    const picture = compare(drag.name, file);
    if (picture)
      problems.push(picture);
    problems.push(...pdfProblems(pdf, '山田花子'));
    report('strict-policy', problems.join('; '));
  } catch (error) {
    report('strict-policy', String(error));
  } finally {
    if (page)
      await page.close();
  }
}

// 終了 shows the end page; its button starts the program again.
async function endCheck(browser) {
  let page;
  try {
    page = await openPage(browser);
    const origin = await windowBox(page);
    const [x, y] = reference.controls.Command2;
    await page.mouse.click(origin.x + x, origin.y + y);
    await page.waitForSelector('#ended:not([hidden])', {timeout: 10000});
    const windowShown = await page.$('#window.shown');
    await Promise.all([page.waitForNavigation({waitUntil: 'load'}), page.click('#restart')]);
    await page.waitForSelector('#window.shown', {timeout: 60000});
    await settle(page);
    const file = path.join(outDir, `${engine}-restarted.png`);
    await shoot(page, {compare: 'window'}, file);
    report('end-and-restart',
           windowShown ? 'the window stays shown after 終了' : compare('initial', file));
  } catch (error) {
    report('end-and-restart', String(error));
  } finally {
    if (page)
      await page.close();
  }
}

// After one visit the page opens and works with the network gone: the server stopped,
// and in Chromium the page offline as well.
async function offlineCheck(browser) {
  let page;
  try {
    page = await openPage(browser);
    const ready = await page.evaluate(async () => {
      if (!('serviceWorker' in navigator))
        return 'this browser keeps no service worker';
      const registration = await navigator.serviceWorker.ready;
      for (let i = 0; i < 200 && !navigator.serviceWorker.controller; i++)
        await new Promise((resolve) => setTimeout(resolve, 50));
      return registration.active ? null : 'no active service worker';
    });
    if (ready) {
      report('offline-reload', ready);
      return;
    }
    await stopServer();
    if (engine === 'chromium')
      await page.setOfflineMode(true);
    await page.reload({waitUntil: 'load'});
    await page.waitForSelector('#window.shown', {timeout: 60000});
    await settle(page);
    const scenario = reference.scenarios.find((s) => s.name === 'mouse-drag-p');
    await replay(page, scenario);
    const file = path.join(outDir, `${engine}-offline.png`);
    await shoot(page, scenario, file);
    report('offline-reload', compare(scenario.name, file));
  } catch (error) {
    report('offline-reload', String(error));
  } finally {
    if (page)
      await page.close();
    if (!server)
      await startServer();
  }
}

// Until this origin's service worker has taken over.
async function workerActivated(page) {
  await page.evaluate(async () => {
    const worker = (await navigator.serviceWorker.ready).active;
    while (worker.state !== 'activated')
      await new Promise((resolve) => worker.addEventListener('statechange', resolve, {once: true}));
  });
}

// What the page gets for a file of the site.
function digestInPage(page, name) {
  return page.evaluate(async (name) => {
    const data = await (await fetch(name)).arrayBuffer();
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
    return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
  }, name);
}

function digestOfSite(name) {
  return createHash('sha256').update(fs.readFileSync(path.join(siteDir, name))).digest('hex');
}

// The service worker, each case on a copy of the site at an origin that no worker has
// served yet: [name, what comes before the first visit, the check after it].
const workerCases = [
  // Taking over, it deletes its own older version's cache and no other: a school's host
  // may serve several applications on one origin.
  ['worker-deletes-only-its-own-caches', async (page, copy) => {
    await page.goto(copy.url + 'files.json');
    await page.evaluate(async () => {
      for (const name of ['timetable-v3', 'inscribed-angle-0.9.0-0123456789ab'])
        await (await caches.open(name)).put('kept.txt', new Response('kept'));
    });
  }, async (page) => {
    await workerActivated(page);
    const version = JSON.parse(fs.readFileSync(path.join(siteDir, 'files.json'))).version;
    const expected = ['inscribed-angle-' + version, 'timetable-v3'];
    const names = (await page.evaluate(() => caches.keys())).sort();
    return names.join() === expected.join() ? null : `the caches are ${names.join(', ')}`;
  }],
  // The first visit is served by the worker once it has taken over, with no reload: the
  // face fetched for the first name still comes after the network has gone.
  ['first-visit-served-by-the-worker', null, async (page, copy) => {
    await workerActivated(page);
    await copy.stopServing();
    await watchOpened(page, false);
    await askToPrint(page, '山田花子');
    const file = path.join(outDir, `${engine}-first-visit-print.pdf`);
    fs.writeFileSync(file, await openedPdf(page));
    return pdfProblems(file, '山田花子').join('; ');
  }],
  // A page open when a new version comes to the host goes on with its own version's
  // files: here the face that a name needs.
  ['open-page-keeps-its-version', null, async (page, copy) => {
    await workerActivated(page);
    await page.reload({waitUntil: 'load'});
    await page.waitForSelector('#window.shown', {timeout: 60000});
    const face = 'fonts/page-gothic-whole.ttf';
    copy.replace(face, 'the face of a newer version');
    return await digestInPage(page, face) === digestOfSite(face)
      ? null : `${face} came from the newer version`;
  }],
];

async function workerChecks(browser) {
  for (const [name, before, check] of workerCases) {
    let page;
    let copy;
    try {
      copy = await startSiteCopy();
      page = await openPage(browser, 1366, 768, false, before && ((p) => before(p, copy)),
                            copy.url);
      report(name, await check(page, copy));
    } catch (error) {
      report(name, String(error));
    } finally {
      if (page)
        await page.close();
      if (copy)
        await copy.remove();
    }
  }
}

// A copy of the site as its next version: the same files under another version, and a
// mark in its page to tell the two apart.
function nextVersion(mark) {
  const dir = path.join(outDir, `${engine}-site-${mark}`);
  fs.rmSync(dir, {recursive: true, force: true});
  fs.cpSync(siteDir, dir, {recursive: true});
  const files = JSON.parse(fs.readFileSync(path.join(dir, 'files.json'), 'utf8'));
  const old = files.version;
  files.version = `${old}-${mark}`;
  fs.writeFileSync(path.join(dir, 'files.json'), JSON.stringify(files));
  const worker = path.join(dir, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(old, files.version));
  const index = path.join(dir, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace(
      '</head>', `<meta name="version-mark" content="${mark}"></head>`));
  // The twins are left out, so that nothing of the old version can be sent for them.
  for (const name of fs.readdirSync(dir, {recursive: true}))
    if (/\.(br|gz)$/.test(name))
      fs.rmSync(path.join(dir, name));
  return dir;
}

// Which version the page shows: its mark, and the version that its worker serves.
function shownVersion(page) {
  return page.evaluate(async () => ({
    mark: (document.querySelector('meta[name="version-mark"]') || {content: ''}).content,
    files: (await (await fetch('files.json')).json()).version}));
}

// A new version put on the server while the one tab stays open: the page offers
// 「新しい版があります — 更新」, and pressing it switches to the whole new version; then
// with another version waiting, reloading the only tab switches as well.
async function updateCheck(browser) {
  const name = 'new-version';
  let page;
  try {
    // A first visit, in a context of its own: its first worker is no new version.
    const context = await browser.createBrowserContext();
    page = await context.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error')
        consoleProblems.push(message.text());
    });
    page.on('pageerror', (error) => consoleProblems.push(String(error)));
    await page.setViewport({width: 1366, height: 768, deviceScaleFactor: 1});
    await page.goto(site, {waitUntil: 'load'});
    await page.waitForSelector('#window.shown', {timeout: 60000});
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller)
        await new Promise((resolve) => setTimeout(resolve, 50));
    });
    await settle(page);
    const problems = [];
    if (await page.$('#update-bar:not([hidden])'))
      problems.push('a first visit offers a new version');
    for (const [mark, how] of [['next', 'update'], ['after-next', 'reload']]) {
      await stopServer();
      await startServer(nextVersion(mark));
      // The browser's own check for a new worker, which it makes from time to time.
      await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
      await page.waitForSelector('#update-bar:not([hidden])', {timeout: 60000});
      const offer = await page.$eval('#update', (button) => button.textContent);
      if (offer !== '新しい版があります — 更新')
        problems.push(`the page offers "${offer}"`);
      if (how === 'update') {
        await Promise.all([page.waitForNavigation({waitUntil: 'load', timeout: 60000}),
          page.click('#update')]);
      } else {
        await page.reload({waitUntil: 'load'});
      }
      // The version's switch loads the page once more.
      await page.waitForFunction((expected) => {
        const meta = document.querySelector('meta[name="version-mark"]');
        return meta && meta.content === expected && document.querySelector('#window.shown');
      }, {timeout: 60000}, mark).catch(() => {});
      const shown = await shownVersion(page);
      if (shown.mark !== mark || !shown.files.endsWith('-' + mark))
        problems.push(`after ${how}, the page of "${shown.mark}" with files of ${shown.files}`);
      if (await page.$('#update-bar:not([hidden])'))
        problems.push(`after ${how}, still an offer of a new version`);
    }
    report(name, problems.join('; '));
  } catch (error) {
    report(name, String(error));
  } finally {
    if (page)
      await page.browserContext().close();
    await stopServer();
    await startServer();
  }
}

// The manifest makes an installable app: its fields, and icons that load.
async function manifestCheck(browser) {
  let page;
  try {
    page = await openPage(browser);
    const problems = await page.evaluate(
        fs.readFileSync(path.join(here, 'manifest_problems.js'), 'utf8') + 'manifestProblems()');
    if (engine === 'chromium') {
      const session = await page.createCDPSession();
      const {errors} = await session.send('Page.getAppManifest');
      for (const error of errors)
        problems.push(`Chromium: ${error.message}`);
    }
    report('manifest', problems.join('; '));
  } catch (error) {
    report('manifest', String(error));
  } finally {
    if (page)
      await page.close();
  }
}

// A browser without WebAssembly, and a file that fails to load, get a plain message.
async function problemChecks(browser) {
  const cases = [
    ['no-webassembly', (page) => page.evaluateOnNewDocument(() => {
      delete window.WebAssembly;
    }), 'WebAssembly'],
    ['file-fails-to-load', async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (request.url().endsWith('.wasm'))
          request.abort();
        else
          request.continue();
      });
    }, 'ネットワーク'],
  ];
  for (const [name, prepare, expected] of cases) {
    // A context of its own, which no service worker of the earlier visits serves.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    try {
      await prepare(page);
      await page.goto(site, {waitUntil: 'load'});
      await page.waitForSelector('#problem:not([hidden])', {timeout: 30000});
      const text = await page.$eval('#problem-text', (p) => p.textContent);
      report(name, text.includes(expected) ? null : `the page says "${text}"`);
    } catch (error) {
      report(name, String(error));
    } finally {
      await context.close();
    }
  }
}

// --- What a screen reader finds ---------------------------------------------------------

const expected = JSON.parse(fs.readFileSync(path.join(here, 'controls_expected.json'), 'utf8'));
const seenScript = fs.readFileSync(path.join(here, 'controls_seen.js'), 'utf8');

// Chromium's accessibility tree, as a screen reader gets it; in Firefox, which lets no
// driver read it, the DOM's roles and ARIA attributes. Each node: role, name, description,
// checked, disabled, focused, live, and its text.
async function seen(page) {
  if (engine !== 'chromium')
    return page.evaluate(seenScript + 'controlsSeen()');
  const session = await page.createCDPSession();
  const {nodes} = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const property = (node, name) => {
    const found = (node.properties || []).find((p) => p.name === name);
    return found ? found.value.value : null;
  };
  const text = (node) => node.role && node.role.value === 'StaticText' ? node.name.value
    : (node.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(text).join('');
  return nodes.filter((node) => !node.ignored && node.role && node.role.value !== 'RootWebArea')
      .map((node) => {
        const role = node.role.value === 'StaticText' ? 'text' : node.role.value;
        return {
          role: role === 'button' && property(node, 'pressed') !== null ? 'mode' : role,
          name: node.name ? node.name.value : '',
          description: node.description ? node.description.value : '',
          checked: property(node, 'checked'),
          disabled: property(node, 'disabled') === true,
          focused: property(node, 'focused') === true,
          live: property(node, 'live'),
          text: text(node),
          domNode: node.backendDOMNodeId,
        };
      });
}

// A screen reader's press: in Chromium a DOM click on the tree's node, elsewhere on the
// element of that name.
async function press(page, found, name) {
  if (engine !== 'chromium')
    return page.evaluate(seenScript + `pressControl(${JSON.stringify(name)})`);
  const node = found.find((n) => n.name === name && n.role !== 'text');
  if (!node)
    return false;
  const session = await page.createCDPSession();
  const {object} = await session.send('DOM.resolveNode', {backendNodeId: node.domNode});
  await session.send('Runtime.callFunctionOn',
                     {objectId: object.objectId, functionDeclaration: 'function () { this.click(); }'});
  await session.detach();
  return true;
}

function namesProblems(found) {
  const problems = [];
  for (const [role, name] of expected.controls) {
    const node = found.find((n) => n.role === role && n.name === name);
    if (!node)
      problems.push(`no ${role} "${name}"`);
    else if ((role === 'checkbox' || role === 'radio') &&
             String(node.checked) !== String(expected.checkedAtStart.includes(name)))
      problems.push(`"${name}" checked: ${node.checked}`);
  }
  // The desktop's one Latin name is its own.
  const english = found.filter((n) => /[A-Za-z]{2,}/.test(n.name) && n.name !== 'nonClear');
  if (english.length)
    problems.push(`English: ${english.map((n) => n.name).join(', ')}`);
  const figure = found.find((n) => n.role === 'application' && n.name === '図');
  if (!figure || !figure.description.includes(expected.description))
    problems.push(`図 described as "${figure ? figure.description : ''}"`);
  for (const readout of expected.readouts) {
    if (found.some((n) => n.name === readout))
      problems.push(`"${readout}" read before its box is ticked`);
  }
  return problems;
}

// The figure's description and the live region say what the read-outs show, and that is
// not what the keys left.
function currentProblems(found) {
  const readout = (what) => found.find((n) => n.role === 'text' && new RegExp(`^${what} [0-9.]+ 度$`).test(n.name));
  const central = readout('中心角');
  const inscribed = readout('円周角');
  if (!central || !inscribed)
    return 'the read-outs are gone';
  const said = `${central.name}、${inscribed.name}`;
  const figure = found.find((n) => n.role === 'application' && n.name === '図');
  const news = found.filter((n) => n.live === 'polite').map((n) => n.text).join(' ');
  return [
    central.name === expected.movedReadouts[0] ? 'the drag did not move A' : null,
    figure && figure.description.includes(said) ? null : `図 described as "${figure ? figure.description : ''}"`,
    news.includes(said) ? null : `the live region holds "${news}"`,
  ].filter(Boolean).join('; ');
}

const focusedName = (found) => (found.find((n) => n.focused) || {name: '(nothing)'}).name;

async function accessibilityChecks(browser) {
  let page;
  try {
    page = await openPage(browser);
    let found = await seen(page);
    report('screen-reader-names', namesProblems(found).join('; '));

    for (const name of expected.ticked) {
      if (!await press(page, found, name))
        report('screen-reader-press', `no "${name}" to press`);
    }
    await settle(page);
    found = await seen(page);
    report('screen-reader-press', [
      ...expected.ticked.filter((name) => !found.some((n) => n.name === name && n.checked === 'true'))
          .map((name) => `"${name}" not ticked`),
      ...expected.readouts.filter((r) => !found.some((n) => n.name === r)).map((r) => `no "${r}"`),
    ].join('; '));

    // The keys go to the figure, which has the focus from the start.
    const startFocus = focusedName(found);
    for (const key of expected.keys)
      await page.keyboard.press(key);
    await settle(page);
    found = await seen(page);
    const figure = found.find((n) => n.role === 'application' && n.name === '図');
    const news = found.filter((n) => n.live === 'polite').map((n) => n.text).join(' ');
    report('screen-reader-keys', [
      startFocus === '図' ? null : `the focus starts on "${startFocus}"`,
      ...expected.movedReadouts.filter((r) => !found.some((n) => n.name === r)).map((r) => `no "${r}"`),
      figure && figure.description.includes(expected.movedDescription) ? null
        : `図 described as "${figure ? figure.description : ''}"`,
      news.includes(expected.movedDescription) ? null : `the live region holds "${news}"`,
    ].filter(Boolean).join('; '));

    // A pointer's drag of A: at its end the description and the news are current, as the
    // read-outs are.
    await dragOnCircle(page, circle.a + 10, circle.a + 30);
    found = await seen(page);
    report('screen-reader-drag', [currentProblems(found),
      focusedName(found) === '図' ? '' : `the focus is on "${focusedName(found)}" after the drag`,
    ].filter(Boolean).join('; '));

    // Tab walks the controls in the desktop's order and leaves the window; Shift+Tab comes
    // back, and the focus shows.
    const walked = [];
    for (const _ of [...expected.tabOrder.slice(1), expected.afterWindow]) {
      await page.keyboard.press('Tab');
      walked.push(focusedName(await seen(page)));
    }
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const back = focusedName(await seen(page));
    const outline = await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle);
    const want = [...expected.tabOrder.slice(1), expected.afterWindow];
    report('screen-reader-tab', [
      walked.join(' → ') === want.join(' → ') ? null : `Tab walks ${walked.join(' → ')}`,
      back === expected.tabOrder.at(-1) ? null : `Shift+Tab comes back to "${back}"`,
      outline !== 'none' ? null : 'the focus does not show',
    ].filter(Boolean).join('; '));
  } catch (error) {
    report('screen-reader', String(error));
  } finally {
    if (page)
      await page.close();
  }
}

// --- 音 ---------------------------------------------------------------------------------

const toneScript = fs.readFileSync(path.join(here, 'tone_record.js'), 'utf8');
// The figure's circle in the window, and where the points start (degrees).
const circle = {centre: [441, 381], radius: 250, p: 110, a: 220, b: 320};

// A mouse drag along the circle from one angle to another, in steps of 5 degrees.
async function dragOnCircle(page, from, to) {
  const origin = await windowBox(page);
  const at = (degrees) => {
    const t = degrees * Math.PI / 180;
    return [origin.x + circle.centre[0] + circle.radius * Math.cos(t),
            origin.y + circle.centre[1] - circle.radius * Math.sin(t)];
  };
  await page.mouse.move(...at(from));
  await page.mouse.down();
  const step = to > from ? 5 : -5;
  for (let d = from + step; step > 0 ? d <= to : d >= to; d += step) {
    await page.mouse.move(...at(d));
    await settle(page);
  }
  await page.mouse.up();
  await settle(page);
  return page.evaluate(toneScript + 'takeFrequencies()');
}

// Off until 音 is pressed; then P along its arc holds the pitch, A changes it, and P
// across B onto the other arc jumps to that arc's.
async function toneCheck(browser) {
  let page;
  try {
    page = await openPage(browser);
    await page.evaluate(toneScript + 'recordFrequencies()');
    const before = await dragOnCircle(page, circle.p, circle.p - 10);
    await page.click('#tone');
    const pressed = await page.$eval('#tone', (b) => b.getAttribute('aria-pressed'));
    const alongArc = await dragOnCircle(page, circle.p - 10, circle.p - 40);
    const byA = await dragOnCircle(page, circle.a, circle.a + 20);
    // P across B, onto the other arc: one pitch before, another after.
    const across = await dragOnCircle(page, circle.p - 40, circle.b - 360 - 20);
    report('tone', [
      before.length ? `a tone before 音 is pressed: ${before}` : null,
      pressed === 'true' ? null : `音 is aria-pressed="${pressed}"`,
      alongArc.length && new Set(alongArc).size === 1 ? null
        : `P along its arc sets ${alongArc.join(', ') || 'nothing'}`,
      new Set(byA).size > 1 && !byA.includes(alongArc[0]) ? null
        : `A moved sets ${byA.join(', ') || 'nothing'}`,
      new Set(across).size === 2 && across[0] !== across.at(-1) ? null
        : `P across B sets ${across.join(', ') || 'nothing'}`,
    ].filter(Boolean).join('; '));
  } catch (error) {
    report('tone', String(error));
  } finally {
    if (page)
      await page.close();
  }
}

// A touch lesson in which the browser takes fingers away (a touchcancel, which no page
// may cancel) leaves nothing in the console.
async function touchCancelCheck(browser) {
  let page;
  try {
    page = await openPage(browser, 1366, 768, true);
    const before = consoleProblems.length;
    const origin = await windowBox(page);
    const drag = reference.scenarios.find((s) => s.name === 'touch-drag-p');
    const points = drag.steps.filter((step) => step.at)
        .map((step) => ({x: origin.x + step.at[0], y: origin.y + step.at[1]}));
    const session = await page.createCDPSession();
    const touch = (type, at, more = []) => session.send('Input.dispatchTouchEvent', {
      type, touchPoints: at ? [{...at, id: 1}, ...more] : []});
    for (let round = 0; round < 3; round++) {
      await touch('touchStart', points[0]);
      await touch('touchMove', points[1]);
      // A second finger as well, then both taken away at once.
      await touch('touchMove', points[1], [{x: origin.x + 700, y: origin.y + 600, id: 2}]);
      await touch('touchCancel', null);
      await settle(page);
    }
    const noise = consoleProblems.slice(before);
    if (await page.$('#problem:not([hidden])'))
      noise.push('the page shows its problem notice');
    report('touch-cancel', noise.slice(0, 3).join(' | '));
  } catch (error) {
    report('touch-cancel', String(error));
  } finally {
    if (page)
      await page.close();
  }
}

// Opened from a file (index.html double-clicked in the unpacked zip), the page says that
// it needs a web address and what to do instead, and offers no reload that cannot help.
async function fileCheck(browser) {
  const page = await browser.newPage();
  try {
    await page.goto('file://' + path.resolve(siteDir, 'index.html'), {waitUntil: 'load'});
    await page.waitForSelector('#problem:not([hidden])', {timeout: 30000});
    const shown = await page.evaluate(() => ({
      text: document.getElementById('problem-text').textContent,
      retry: !document.getElementById('problem-retry').closest('[hidden]')}));
    const problems = ['http://', 'README', 'Windows 版']
        .filter((expected) => !shown.text.includes(expected))
        .map((expected) => `no "${expected}" in "${shown.text}"`);
    if (shown.retry)
      problems.push('it offers to load again');
    report('opened-from-file', problems.join('; '));
  } catch (error) {
    report('opened-from-file', String(error));
  } finally {
    await page.close();
  }
}

// The test server answers a revalidation as a static host does: an unchanged file or
// compressed twin is not sent again (the service worker revalidates every file it keeps).
async function revalidationCheck() {
  const get = (name, headers) => new Promise((resolve, reject) => {
    http.get(site + name, {headers}, (response) => {
      response.resume();
      response.on('end', () => resolve(response));
    }).on('error', reject);
  });
  const problems = [];
  for (const [name, encoding] of [['inscribed-angle.wasm', 'br'], ['inscribed-angle.js', 'gzip'],
    ['page.js', 'identity']]) {
    const first = await get(name, {'Accept-Encoding': encoding});
    const sent = first.headers['content-encoding'] || 'identity';
    if (first.statusCode !== 200 || sent !== encoding) {
      problems.push(`${name}: ${first.statusCode} in ${sent} for ${encoding}`);
      continue;
    }
    for (const [header, value] of [['If-None-Match', first.headers.etag],
      ['If-Modified-Since', first.headers['last-modified']]]) {
      const again = await get(name, {'Accept-Encoding': encoding, [header]: value});
      if (again.statusCode !== 304)
        problems.push(`${name} in ${encoding}: ${again.statusCode} for ${header}: ${value}`);
    }
  }
  // A file changed since is sent whole.
  const stale = await get('inscribed-angle.wasm', {'Accept-Encoding': 'br', 'If-None-Match': '"old"',
    'If-Modified-Since': 'Mon, 01 Jan 2001 00:00:00 GMT'});
  if (stale.statusCode !== 200)
    problems.push(`a stale copy gets ${stale.statusCode}`);
  report('server-revalidation', problems.join('; '));
}

let browser;
try {
  await startServer();
  if (engine === 'chromium')
    await revalidationCheck();
  browser = await launch();
  await scenarioChecks(browser);
  await fitChecks(browser);
  await progressChecks(browser);
  await enlargeCheck(browser);
  if (engine === 'chromium') {
    await ratioCheck(browser);
    await touchCancelCheck(browser);
  }
  await nameCheck(browser);
  await printChecks(browser);
  await namesCheck(browser);
  await missingCharacterCheck(browser);
  if (engine === 'chromium')
    await faceChecks(browser);
  await endCheck(browser);
  await pdfTabCheck(browser);
  await strictPolicyCheck(browser);
  await manifestCheck(browser);
  if (engine === 'chromium')
    await problemChecks(browser);
  await fileCheck(browser);
  await offlineCheck(browser);
  await updateCheck(browser);
  await workerChecks(browser);
  if (engine === 'chromium') {
    // The accessibility tree as a screen reader has it.
    await browser.close();
    browser = await launch(['--force-renderer-accessibility']);
  }
  await accessibilityChecks(browser);
  await toneCheck(browser);
  // A device or a managed browser without WebGL draws the same window: the window is a
  // 2D canvas.
  if (engine === 'chromium') {
    await browser.close();
    browser = await launch(['--disable-3d-apis']);
    await scenarioChecks(browser,
                         {scenarios: ['initial', 'mouse-drag-p'], suffix: '-no-webgl', check: webGLOff});
  }
} catch (error) {
  report('start', String(error));
} finally {
  if (browser)
    await browser.close();
  await stopServer();
}
report('console', consoleProblems.length ? consoleProblems.slice(0, 5).join(' | ') : null);
console.log(`${engine}: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
