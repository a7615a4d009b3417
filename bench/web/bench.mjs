// The browser benchmark: in one headless Chromium, the same drag of P round the circle is
// fed to the program's page, to a bare Qt window for WebAssembly (the floor) and to the
// figure drawn by JSXGraph, in rounds whose order rotates; each drag is traced and the
// renderer main thread's top-level tasks during it are summed and divided by the moves
// sent. Then the program's drag with the CPU slowed 4x (frames per second, the longest
// main-thread work of one frame), and its start over a throttled network, cold and warm.
//
// Usage: node bench.mjs OURS_URL FLOOR_URL JSXGRAPH_URL OUT_DIR
//   ROUNDS=n (5)  MOVES=n (600)  MOVE_HZ=n (60, moves sent per second)  STARTS=n (2)
//   COMPOSITING=gpu (default) or software: how Chromium composites; both draw with SwiftShader
//   KEEP_TRACES=1 also writes each drag's trace into OUT_DIR, to open in DevTools
// The last line is
//   web_move_ratio=<ours / JSXGraph> web_floor_ratio=<ours / floor> fps_slow=<fps> first_figure_s=<s>

import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
// The browser tests' driver, as their lock file pins it.
const puppeteer = createRequire(path.join(here, '../../tests/web/package.json'))('puppeteer-core');

const [oursUrl, floorUrl, jsxUrl, outDir] = process.argv.slice(2);
const rounds = Number(process.env.ROUNDS || 5);
const moves = Number(process.env.MOVES || 600);
const moveHz = Number(process.env.MOVE_HZ || 60);
const starts = Number(process.env.STARTS || 2);
// With the GPU blocklist in force, headless Chromium composites in software and reads
// each WebGL frame back from SwiftShader in the commit, which no device with a GPU does;
// allowed, it composites with SwiftShader as it would with a GPU.
const compositing = process.env.COMPOSITING || 'gpu';
const gpuFlags = compositing === 'gpu' ? ['--use-angle=swiftshader', '--ignore-gpu-blocklist'] : [];
fs.mkdirSync(outDir, {recursive: true});

const viewport = {width: 1366, height: 768, deviceScaleFactor: 1};
// The window's geometry, in window pixels: the canvas at (16, 56), O at canvas (425, 325),
// the radius 250, P at 110 degrees; the arc band's check box.
const centre = [16 + 425, 56 + 325];
const radius = 250;
const bandBox = [926, 288];
const slowdown = 4;
const network = {offline: false, latency: 40, downloadThroughput: 20e6 / 8,
                 uploadThroughput: 20e6 / 8};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- The pages ------------------------------------------------------------------------

const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', ...gpuFlags,
         '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
         '--disable-backgrounding-occluded-windows'],
});

// Two frames and a little, so that what the last input asked for is on the screen.
async function settle(page) {
  await page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50)));
  }));
}

// Each page in a context of its own, so in a renderer process of its own.
async function open(name, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForSelector('#window.shown', {timeout: 120000});
  await settle(page);
  const box = await page.evaluate(() => {
    const r = document.getElementById('window').getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  });
  if (box.width !== 1014 || box.height !== 700)
    throw new Error(`${name}: the window is ${box.width} x ${box.height}`);
  const session = await page.createCDPSession();
  return {name, url, context, page, session, box, problems};
}

// True when the screenshot shows the arc band: red pixels on the circle below O.
function bandShown(file) {
  const code = [
    'import sys',
    'from PIL import Image',
    'image = Image.open(sys.argv[1]).convert("RGB")',
    `x0, y0 = ${centre[0] - 20}, ${centre[1] + radius - 15}`,
    'red = sum(1 for x in range(x0, x0 + 40) for y in range(y0, y0 + 20)',
    '          if (lambda p: p[0] > 200 and p[1] < 80 and p[2] < 80)(image.getpixel((x, y))))',
    'print(red)',
  ].join('\n');
  return Number(execFileSync('/usr/bin/python3', ['-c', code, file], {encoding: 'utf8'})) > 20;
}

async function windowShot(target, file) {
  await settle(target.page);
  await target.page.screenshot({path: file, clip: target.box});
  return file;
}

// The band on, as a learner ticks it; the screenshots before and after prove the click
// found the box.
async function bandOn(ours) {
  const before = bandShown(await windowShot(ours, path.join(outDir, 'ours-band-off.png')));
  await ours.page.mouse.click(ours.box.x + bandBox[0], ours.box.y + bandBox[1]);
  const after = bandShown(await windowShot(ours, path.join(outDir, 'ours-band-on.png')));
  if (before || !after)
    throw new Error(`the arc band's box at ${bandBox} did not switch the band on`);
}

// --- The drag -------------------------------------------------------------------------

// P's path in page pixels: a whole turn from 110 degrees, whole pixels, no repeats.
function pathPoints(box) {
  const points = [];
  for (let i = 0; i <= moves; i++) {
    const t = (110 + (360 * i) / moves) * Math.PI / 180;
    const x = Math.round(box.x + centre[0] + radius * Math.cos(t));
    const y = Math.round(box.y + centre[1] - radius * Math.sin(t));
    const last = points[points.length - 1];
    if (!last || last[0] !== x || last[1] !== y)
      points.push([x, y]);
  }
  return points;
}

// Presses on P, sends the moves at MOVE_HZ as a pointer does, without waiting for the
// page, and releases. Returns the number of moves sent.
async function drag(target) {
  const points = pathPoints(target.box);
  const sent = [];
  const send = (type, [x, y], extra = {}) => sent.push(target.session.send(
      'Input.dispatchMouseEvent', {type, x, y, pointerType: 'mouse', ...extra}));
  send('mouseMoved', points[0]);
  await sleep(50);
  send('mousePressed', points[0], {button: 'left', buttons: 1, clickCount: 1});
  await sleep(50);
  const interval = 1000 / moveHz;
  const start = performance.now();
  for (let i = 1; i < points.length; i++) {
    const wait = start + i * interval - performance.now();
    if (wait > 0)
      await sleep(wait);
    send('mouseMoved', points[i], {button: 'left', buttons: 1});
  }
  await Promise.all(sent);
  await sleep(100);
  send('mouseReleased', points[points.length - 1], {button: 'left', buttons: 0, clickCount: 1});
  await Promise.all(sent);
  return points.length - 1;
}

// CPU seconds so far of the page's renderers (by process id) and of the GPU process.
const browserSession = await browser.target().createCDPSession();
async function processTimes() {
  const {processInfo} = await browserSession.send('SystemInfo.getProcessInfo');
  const times = new Map();
  for (const p of processInfo)
    times.set(p.type === 'GPU' ? 'GPU' : p.id, p.cpuTime);
  return times;
}

const categories = ['devtools.timeline', 'disabled-by-default-devtools.timeline',
                    'disabled-by-default-devtools.timeline.frame'];

let traced = 0;
async function tracedDrag(target, slowed = false) {
  await target.page.bringToFront();
  await settle(target.page);
  await target.page.tracing.start({categories});
  await sleep(100);
  const before = await processTimes();
  const sentMoves = await drag(target);
  const after = await processTimes();
  await sleep(100);
  const trace = await target.page.tracing.stop();
  await settle(target.page);
  if (process.env.KEEP_TRACES)
    fs.writeFileSync(path.join(outDir, `trace-${++traced}-${target.name}.json`), trace);
  const r = analyse(JSON.parse(Buffer.from(trace).toString('utf8')).traceEvents, sentMoves);
  // Whole processes, every thread: the trace does not see SwiftShader's own threads.
  const used = (key) => ((after.get(key) ?? 0) - (before.get(key) ?? 0)) * 1000 / sentMoves;
  r.rendererProcess = used(r.pid);
  r.gpuProcess = used('GPU');
  // Every move changes the picture: far fewer frames than moves means P was not dragged.
  if (!slowed && r.frames < sentMoves / 2)
    throw new Error(`${target.name}: ${r.frames} frames for ${sentMoves} moves; P was not dragged`);
  return r;
}

// --- Reading the trace ----------------------------------------------------------------

// Where a main-thread task's time goes, by the outermost named event that holds it.
const kinds = {
  EventDispatch: 'input', HitTest: 'input',
  TimerFire: 'timer',
  FireAnimationFrame: 'frame',
  UpdateLayoutTree: 'commit', Layout: 'commit', PrePaint: 'commit', Paint: 'commit',
  Layerize: 'commit', Commit: 'commit', UpdateLayer: 'commit',
  MinorGC: 'gc', MajorGC: 'gc',
};
const kindNames = ['input', 'timer', 'frame', 'commit', 'gc', 'other'];

// The top-level tasks of one thread that start between from and to.
function topLevelTasks(events, from, to) {
  const tasks = [];
  let end = -Infinity;
  for (const e of events) {
    if (e.name !== 'RunTask' || e.ts < from || e.ts > to || e.ts < end)
      continue;
    tasks.push(e);
    end = e.ts + e.dur;
  }
  return tasks;
}

function analyse(events, sentMoves) {
  const started = events.find((e) => e.name === 'TracingStartedInBrowser');
  const frames = started.args.data.frames;
  const pid = (frames.find((f) => f.isOutermostMainFrame) || frames[0]).processId;
  const threadName = new Map();
  const processName = new Map();
  for (const e of events) {
    if (e.ph !== 'M')
      continue;
    if (e.name === 'thread_name')
      threadName.set(`${e.pid}:${e.tid}`, e.args.name);
    else if (e.name === 'process_name')
      processName.set(e.pid, e.args.name);
  }
  const threadEvents = (p, name) => events
      .filter((e) => e.pid === p && e.ph === 'X' && threadName.get(`${e.pid}:${e.tid}`) === name)
      .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const main = threadEvents(pid, 'CrRendererMain');
  const dispatches = main.filter((e) => e.name === 'EventDispatch');
  const down = dispatches.find((e) => e.args.data.type === 'pointerdown');
  const up = dispatches.filter((e) => e.args.data.type === 'pointerup').pop();
  if (!down || !up)
    throw new Error('the trace holds no press and release');
  const from = down.ts;
  const to = up.ts + up.dur;
  const tasks = topLevelTasks(main, from, to);
  const total = tasks.reduce((sum, t) => sum + t.dur, 0);
  // The thread's own CPU in them; the rest of their time it waited (a commit waits for the
  // compositor, which may wait for the GPU process).
  const cpu = tasks.reduce((sum, t) => sum + (t.tdur ?? t.dur), 0);

  // Each event's time goes to the kind of its outermost named ancestor, or its own.
  const byKind = Object.fromEntries(kindNames.map((k) => [k, 0]));
  const counted = new Set(tasks);
  const stack = [];
  for (const e of main) {
    if (e.ts < from || e.ts > to + 1e6)
      continue;
    while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts)
      stack.pop();
    const kind = kinds[e.name];
    if (kind && !stack.some((s) => kinds[s.name]) && counted.has(stack[0]))
      byKind[kind] += e.dur;
    stack.push(e);
  }
  byKind.other = total - kindNames.slice(0, -1).reduce((sum, k) => sum + byKind[k], 0);

  // The GPU process: its main thread (the GL calls) and the display compositor.
  const gpuPid = [...processName].find(([, name]) => name === 'GPU Process')?.[0];
  const busy = (p, name, key = 'dur') => topLevelTasks(threadEvents(p, name), from, to)
      .reduce((sum, t) => sum + (t[key] ?? t.dur), 0);
  const gpu = gpuPid === undefined ? 0 : busy(gpuPid, 'CrGpuMain');
  const gpuCpu = gpuPid === undefined ? 0 : busy(gpuPid, 'CrGpuMain', 'tdur');
  const viz = gpuPid === undefined ? 0 : busy(gpuPid, 'VizCompositorThread');
  const compositor = busy(pid, 'Compositor');

  // Frames the page's compositor drew, and the main-thread work between two of them.
  const drawn = events.filter((e) => e.pid === pid && e.name === 'DrawFrame' && e.ts >= from &&
                                     e.ts <= to).map((e) => e.ts).sort((a, b) => a - b);
  let longestFrame = 0;
  let at = from;
  for (const edge of [...drawn, to]) {
    const work = tasks.reduce((sum, t) => sum + Math.max(0, Math.min(t.ts + t.dur, edge) -
                                                            Math.max(t.ts, at)), 0);
    longestFrame = Math.max(longestFrame, work);
    at = edge;
  }
  const perMove = (us) => us / 1000 / sentMoves;
  return {
    pid,
    moves: sentMoves,
    main: perMove(total),
    cpu: perMove(cpu),
    kinds: Object.fromEntries(kindNames.map((k) => [k, perMove(byKind[k])])),
    gpu: perMove(gpu), gpuCpu: perMove(gpuCpu), viz: perMove(viz), compositor: perMove(compositor),
    seconds: (to - from) / 1e6,
    frames: drawn.length,
    fps: drawn.length / ((to - from) / 1e6),
    longestFrame: longestFrame / 1000,
    longestTask: Math.max(0, ...tasks.map((t) => t.dur)) / 1000,
  };
}

// --- The start ------------------------------------------------------------------------

// One load of the page: seconds from navigation to the first-figure mark, and the bytes
// of the responses that finished before it.
async function load(page, session, url) {
  const finished = [];
  let document = null;
  const sent = (e) => {
    if (!document && e.type === 'Document')
      document = e;
  };
  const done = (e) => finished.push(e);
  session.on('Network.requestWillBeSent', sent);
  session.on('Network.loadingFinished', done);
  try {
    await page.goto(url, {waitUntil: 'domcontentloaded', timeout: 180000});
    await page.waitForFunction(() => performance.getEntriesByName('first-figure').length > 0,
                               {polling: 200, timeout: 180000});
    const mark = await page.evaluate(() => ({
      origin: performance.timeOrigin,
      at: performance.getEntriesByName('first-figure')[0].startTime,
    }));
    await sleep(200);
    // The mark on the network events' clock, through the document request's wall time.
    const markTime = (mark.origin + mark.at) / 1000 - document.wallTime + document.timestamp;
    const before = finished.filter((e) => e.timestamp <= markTime);
    return {
      seconds: mark.at / 1000,
      bytes: before.reduce((sum, e) => sum + e.encodedDataLength, 0),
      responses: before.length,
    };
  } finally {
    session.off('Network.requestWillBeSent', sent);
    session.off('Network.loadingFinished', done);
  }
}

async function throttle(session, on) {
  await session.send('Network.emulateNetworkConditions',
                     on ? network : {offline: false, latency: 0, downloadThroughput: -1,
                                     uploadThroughput: -1});
  await session.send('Emulation.setCPUThrottlingRate', {rate: on ? slowdown : 1});
}

// Cold: a fresh context, the cache disabled. Warm: the same page loaded again with its
// cache, after a load that filled it.
async function startTimes() {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(viewport);
    const session = await page.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.setCacheDisabled', {cacheDisabled: true});
    await throttle(session, true);
    const cold = await load(page, session, oursUrl);
    await session.send('Network.setCacheDisabled', {cacheDisabled: false});
    await throttle(session, false);
    await page.goto('about:blank');
    await load(page, session, oursUrl);
    await page.goto('about:blank');
    await throttle(session, true);
    const warm = await load(page, session, oursUrl);
    return {cold, warm};
  } finally {
    await context.close();
  }
}

// --- Figures --------------------------------------------------------------------------

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  if (!v.length)
    return NaN;
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
}
const spread = (values, digits) =>
  `${Math.min(...values).toFixed(digits)} to ${Math.max(...values).toFixed(digits)}`;
const f = (value, digits = 2) => value.toFixed(digits);
const pad = (text, width) => String(text).padEnd(width);

function line(round, name, r) {
  const k = r.kinds;
  return `${pad(round, 6)}${pad(name, 10)}${pad(f(r.main), 7)}(cpu ${f(r.cpu)})  input ${f(k.input)}  ` +
      `timer ${f(k.timer)}  frame ${f(k.frame)}  commit ${f(k.commit)}  gc ${f(k.gc)}  ` +
      `other ${f(k.other)} | gpu ${f(r.gpu)} (cpu ${f(r.gpuCpu)})  viz ${f(r.viz)}  compositor ${f(r.compositor)} | ` +
      `${f(r.fps, 1)} frames/s | processes: renderer ${f(r.rendererProcess)}  GPU ${f(r.gpuProcess)}`;
}

// --- The run --------------------------------------------------------------------------

let status = 0;
try {
  const version = await browser.version();
  const system = await (await browser.target().createCDPSession()).send('SystemInfo.getInfo');
  const composited = system.gpu.featureStatus.gpu_compositing;
  const startRuns = [];
  for (let i = 0; i < starts; i++)
    startRuns.push(await startTimes());

  const ours = await open('ours', oursUrl);
  const floor = await open('floor', floorUrl);
  const jsx = await open('jsxgraph', jsxUrl);
  const gl = await ours.page.evaluate(() => {
    const context = document.createElement('canvas').getContext('webgl');
    const info = context && context.getExtension('WEBGL_debug_renderer_info');
    return info ? context.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
  });
  await bandOn(ours);
  const targets = [ours, floor, jsx];
  // A drag of each first, untraced, so that every page's code is compiled and warm.
  for (const target of targets)
    await drag(target);

  const results = {ours: [], floor: [], jsxgraph: [], slow: []};
  console.log(`${moves} moves a round at ${moveHz} a second; main-thread ms per move, ` +
              'by kind; the GPU process\'s and the compositor\'s ms per move');
  for (let round = 1; round <= rounds; round++) {
    // The order rotates, so that a drift of the machine's load touches every page alike.
    const order = targets.map((_, i) => targets[(i + round - 1) % targets.length]);
    for (const target of order) {
      const r = await tracedDrag(target);
      results[target.name].push(r);
      console.log(line(round, target.name, r));
    }
    await ours.session.send('Emulation.setCPUThrottlingRate', {rate: slowdown});
    const slow = await tracedDrag(ours, true);
    await ours.session.send('Emulation.setCPUThrottlingRate', {rate: 1});
    results.slow.push(slow);
    console.log(line(round, `ours ${slowdown}x`, slow) +
                `, longest frame work ${f(slow.longestFrame, 1)} ms, ` +
                `longest task ${f(slow.longestTask, 1)} ms`);
  }
  for (const target of targets) {
    if (target.problems.length)
      throw new Error(`${target.name}: ${target.problems.slice(0, 3).join(' | ')}`);
  }

  const ratios = (a, b) => results[a].map((r, i) => r.main / results[b][i].main);
  const moveRatios = ratios('ours', 'jsxgraph');
  const floorRatios = ratios('ours', 'floor');
  console.log(`medians over ${rounds} rounds (lowest to highest):`);
  for (const name of ['ours', 'floor', 'jsxgraph']) {
    const rs = results[name];
    const kindsText = kindNames.map((k) => `${k} ${f(median(rs.map((r) => r.kinds[k])))}`);
    console.log(`  ${pad(name, 9)} ${f(median(rs.map((r) => r.main)))} ms per move ` +
                `(${spread(rs.map((r) => r.main), 2)}), cpu ${f(median(rs.map((r) => r.cpu)))}; ` +
                `${kindsText.join(', ')}; ${f(median(rs.map((r) => r.fps)), 1)} frames/s; ` +
                `gpu ${f(median(rs.map((r) => r.gpu)))} (cpu ${f(median(rs.map((r) => r.gpuCpu)))}), viz ${f(median(rs.map((r) => r.viz)))}; ` +
                `CPU of the renderer process ${f(median(rs.map((r) => r.rendererProcess)))}, ` +
                `of the GPU process ${f(median(rs.map((r) => r.gpuProcess)))}`);
  }
  console.log(`  ours / JSXGraph ${f(median(moveRatios), 3)} (${spread(moveRatios, 3)})`);
  console.log(`  ours / floor    ${f(median(floorRatios), 3)} (${spread(floorRatios, 3)})`);
  const slow = results.slow;
  console.log(`  ours at ${slowdown}x slowdown: ${f(median(slow.map((r) => r.fps)), 1)} frames/s ` +
              `(${spread(slow.map((r) => r.fps), 1)}), ${f(median(slow.map((r) => r.main)))} ms ` +
              `per move, longest frame work ${f(Math.max(...slow.map((r) => r.longestFrame)), 1)} ms, ` +
              `longest task ${f(Math.max(...slow.map((r) => r.longestTask)), 1)} ms`);
  const startLine = (label, key) => {
    const s = startRuns.map((run) => run[key]);
    console.log(`  ${label} start, ${network.downloadThroughput * 8 / 1e6} Mbit/s, ` +
                `${network.latency} ms, CPU ${slowdown}x: first figure ` +
                `${f(median(s.map((x) => x.seconds)))} s (${spread(s.map((x) => x.seconds), 2)}), ` +
                `${f(median(s.map((x) => x.bytes)) / 1e6, 3)} MB in ` +
                `${median(s.map((x) => x.responses))} responses before it`);
  };
  startLine('cold (cache disabled)', 'cold');
  startLine('warm (cache)', 'warm');
  console.log(`  ${version}, headless; WebGL by ${gl}; compositing ${composited}`);
  const firstFigure = median(startRuns.map((run) => run.cold.seconds));
  console.log(`web_move_ratio=${f(median(moveRatios), 3)} web_floor_ratio=` +
              `${f(median(floorRatios), 3)} fps_slow=${f(median(slow.map((r) => r.fps)), 1)} ` +
              `first_figure_s=${f(firstFigure, 2)}`);
} catch (error) {
  console.log(`bench-web: ${error.stack || error}`);
  status = 1;
} finally {
  await browser.close();
}
process.exit(status);
