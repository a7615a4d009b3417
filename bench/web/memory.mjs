// The page's memory while P is dragged round the circle for a minute: the renderer's
// JavaScript heap (DevTools) and its resident size, which holds the program's WebAssembly
// memory, sampled every five seconds. Flat means the drag keeps nothing.
//
// Usage: node memory.mjs SITE_DIR [SECONDS]

import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {createRequire} from 'node:module';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '../../tests/web/package.json'));
const puppeteer = require('puppeteer-core');

const [siteDir, secondsText = '60'] = process.argv.slice(2);
const seconds = Number(secondsText);

const port = await new Promise((resolve) => {
  const probe = net.createServer().listen(0, '127.0.0.1', () => {
    const {port: free} = probe.address();
    probe.close(() => resolve(free));
  });
});
const server = spawn('/usr/bin/python3',
                     [path.join(here, '../../tests/web/serve.py'), String(port), siteDir],
                     {stdio: 'ignore'});
await new Promise((resolve) => setTimeout(resolve, 500));

function residentKb(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]);
}

function rendererPids(browserPid) {
  return fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name)).filter((pid) => {
    try {
      const cmdline = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      return cmdline.includes('--type=renderer') && parent > 0 &&
          (parent === browserPid || residentParent(parent, browserPid));
    } catch {
      return false;
    }
  });
}

function residentParent(pid, ancestor) {
  for (let i = 0; i < 4 && pid > 1; i++) {
    if (pid === ancestor)
      return true;
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
    pid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  }
  return pid === ancestor;
}

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--renderer-process-limit=1'],
});
try {
  const page = await browser.newPage();
  await page.setViewport({width: 1366, height: 768, deviceScaleFactor: 1});
  await page.goto(`http://127.0.0.1:${port}/`, {waitUntil: 'load'});
  await page.waitForSelector('#window.shown');
  const session = await page.createCDPSession();
  const box = await page.evaluate(() => {
    const b = document.getElementById('window').getBoundingClientRect();
    return {x: b.x, y: b.y};
  });
  // The arc band on (its box), then P round and round.
  await page.mouse.click(box.x + 926, box.y + 288);
  const at = (degrees) => ({
    x: box.x + 16 + 425 + 250 * Math.cos(degrees * Math.PI / 180),
    y: box.y + 56 + 325 - 250 * Math.sin(degrees * Math.PI / 180)});
  let degrees = 110;
  const start = at(degrees);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  const renderers = rendererPids(browser.process().pid);
  const samples = [];
  const began = Date.now();
  let nextSample = 0;
  while (Date.now() - began < seconds * 1000) {
    degrees += 3;
    const p = at(degrees);
    await page.mouse.move(p.x, p.y);
    if (Date.now() - began >= nextSample) {
      const {usedSize} = await session.send('Runtime.getHeapUsage');
      const rss = renderers.reduce((sum, pid) => sum + residentKb(pid), 0);
      samples.push({t: Math.round((Date.now() - began) / 1000), heapKb: Math.round(usedSize / 1024),
                    rendererKb: rss});
      nextSample += 5000;
    }
  }
  await page.mouse.up();
  for (const s of samples)
    console.log(`t=${s.t}s js_heap=${s.heapKb} KB renderer_rss=${s.rendererKb} KB`);
  const first = samples[1] || samples[0];
  const last = samples[samples.length - 1];
  console.log(`memory_growth_kb js_heap=${last.heapKb - first.heapKb} ` +
              `renderer_rss=${last.rendererKb - first.rendererKb} moves=${(degrees - 110) / 3}`);
} finally {
  await browser.close();
  server.kill();
}
