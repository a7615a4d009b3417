#!/usr/bin/python3
"""Drives the browser build in WebKitGTK (Safari's engine) through WebKitWebDriver, and
compares what the page shows with the desktop program's pictures of the same scenarios:
the same checks as browsers.mjs makes in Chromium and Firefox.

Usage: webkit.py SITE_DIR REFERENCE_DIR OUT_DIR, on an X display (xvfb-run).
Serves SITE_DIR itself (so that it can take the network away). Prints one line per check
and a closing "webkit: N passed, N failed"; exits 1 on any failure.

How the input gets to the page:
- Mouse and keys: W3C actions (a mouse pointer's moves, downs and ups; key downs and ups),
  which the browser turns into real input events.
- Fingers: WebKitWebDriver performs a touch pointer's actions as mouse events, and WebKitGTK
  takes touches only from a touch screen, which a virtual X server does not have (the page
  sees no ontouchstart and no touch points). So each finger is a TouchEvent made with
  document.createTouch and dispatched from the page's script on the Qt canvas, with
  touches, targetTouches and changedTouches filled as a browser fills them (a lifted finger
  left out of touches, the fingers still down kept in).
  Qt takes fingers only from touch events (it drops pointer events that are not the
  mouse's), so no pointer events are made for them.
- The name: the driver types the finished characters; it cannot compose through an input
  method.
- Console: the driver has no log API, and no script of ours can run before the page's own.
  Right after load, listeners for errors and unhandled rejections and a wrapper around
  console.error collect what comes later; and every page must end with its problem notice
  hidden, which page.js shows on any error from the start.
- Printing: WebKit lets a page open a window only while it handles the input event
  itself (or a timer set there), so the page hands over the PDF within the press of OK;
  the check asks that the tab did open. The PDF is read from the URL recorded by the
  wrapped window.open.
- What the page does with promises (the printed PDF, the manifest, the service worker) is
  awaited in asynchronous scripts, which end by calling the driver's callback.
"""
import base64
import contextlib
import hashlib
import inspect
import io
import json
import math
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

ENGINE = 'webkit'
DRIVER = '/usr/bin/WebKitWebDriver'
NAME = '山田花子'

passed = 0
failed = 0


def report(name, problem):
    global passed, failed, last_check
    last_check = name
    if problem:
        failed += 1
        print(f'FAIL {ENGINE} {name}: {problem}', flush=True)
    else:
        passed += 1
        print(f'PASS {ENGINE} {name}', flush=True)


def describe(error):
    return ' '.join(f'{type(error).__name__}: {error}'.split())


try:
    from PIL import Image
    from selenium import webdriver
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.wait import WebDriverWait
    from selenium.webdriver.webkitgtk.options import Options
    from selenium.webdriver.webkitgtk.service import Service
except ImportError as missing:
    report('start', describe(missing))
    print(f'{ENGINE}: {passed} passed, {failed} failed')
    sys.exit(1)

site_dir, reference_dir, out_dir = sys.argv[1:4]
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(reference_dir, 'scenarios.json'), encoding='utf-8') as file:
    reference = json.load(file)
os.makedirs(out_dir, exist_ok=True)

console_problems = []
# The check reported last, so that a problem on the console says where it came.
last_check = 'the start'

# --- The site's server ----------------------------------------------------------------

def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


port = free_port()
site = f'http://127.0.0.1:{port}/'
server = None


# serve.py on a port, once it answers.
def serve(on_port, folder, options=()):
    child = subprocess.Popen(
        ['/usr/bin/python3', os.path.join(here, 'serve.py'), str(on_port), folder, *options],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        with socket.socket() as client:
            if client.connect_ex(('127.0.0.1', on_port)) == 0:
                return child
        time.sleep(0.05)
    child.terminate()
    child.wait()
    raise RuntimeError('the site server did not start')


def start_server(folder=None):
    global server
    server = serve(port, folder or site_dir)


def stop_server():
    global server
    if not server:
        return
    server.terminate()
    server.wait()
    server = None


# A copy of the site on an origin of its own, which no service worker has served yet: its
# files are links to the built ones until a check puts a file of its own in their place.
# Its host has every file checked with it, so that the browser's own cache cannot stand
# in for the worker.
class SiteCopy:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix='inscribed-angle-site-')
        subprocess.run(['cp', '-rs', os.path.abspath(site_dir) + '/.', self.folder], check=True)
        copy_port = free_port()
        self.url = f'http://127.0.0.1:{copy_port}/'
        self.server = serve(copy_port, self.folder, ['--no-cache'])

    # Replaces one of its files, as a new version on the host would, the file's
    # precompressed twins left out.
    def replace(self, name, content):
        for twin in ('', '.br', '.gz'):
            with contextlib.suppress(FileNotFoundError):
                os.remove(os.path.join(self.folder, name + twin))
        with open(os.path.join(self.folder, name), 'wb') as file:
            file.write(content)

    def stop_serving(self):
        if self.server:
            self.server.terminate()
            self.server.wait()
        self.server = None

    def remove(self):
        self.stop_serving()
        shutil.rmtree(self.folder, ignore_errors=True)


# Collects the errors that come after load; read back before the page is left.
COLLECT = '''
  const problems = window.webkitRunProblems = [];
  window.addEventListener('error', (event) => problems.push(String(event.message)));
  window.addEventListener('unhandledrejection', (event) => {
    const where = String(event.reason && event.reason.stack).split('\\n')[0];
    problems.push('unhandled rejection: ' + event.reason + ' at ' + where);
  });
  const error = console.error;
  console.error = (...parts) => {
    problems.push(parts.map(String).join(' '));
    error.apply(console, parts);
  };
'''

GATHER = '''
  const problems = window.webkitRunProblems || ['no error collector on the page'];
  const notice = document.getElementById('problem');
  return notice && !notice.hidden
      ? problems.concat('problem notice: ' + document.getElementById('problem-text').textContent)
      : problems;
'''

# A finger put down, moved or lifted, as Safari reports it: first as a pointer event, then
# as a touch event, where touches and targetTouches hold the fingers down after the event
# (a lifted one no longer) and changedTouches the one that changed; every finger is on the
# canvas. The driver cannot make real touches here, and a made-up pointer is none that
# the browser could capture: capturing it does nothing.
TOUCH = '''
  const [type, id, at] = arguments;
  if (!window.webkitRunCapture) {
    window.webkitRunCapture = true;
    for (const name of ['setPointerCapture', 'releasePointerCapture']) {
      const real = Element.prototype[name];
      Element.prototype[name] = function(pointerId) {
        if (pointerId < 100)
          real.call(this, pointerId);
      };
    }
  }
  // The window's canvas, inside the shadow root that Qt gives the screen.
  const canvas = document.querySelector('#window > div').shadowRoot.querySelector('canvas');
  const fingers = window.webkitRunFingers || (window.webkitRunFingers = new Map());
  if (type !== 'touchend')
    fingers.set(id, at);
  const touch = (finger, [x, y]) => document.createTouch(
      window, canvas, finger, x + scrollX, y + scrollY, x + screenX, y + screenY);
  const changed = touch(id, fingers.get(id));
  if (type === 'touchend')
    fingers.delete(id);
  const down = [...fingers].map(([finger, at]) => finger === id ? changed : touch(finger, at));
  const list = (touches) => document.createTouchList(...touches);
  const [x, y] = [changed.clientX, changed.clientY];
  const primary = window.webkitRunPrimary === undefined || window.webkitRunPrimary === id;
  if (type === 'touchstart' && window.webkitRunPrimary === undefined)
    window.webkitRunPrimary = id;
  if (type === 'touchend' && window.webkitRunPrimary === id)
    window.webkitRunPrimary = undefined;
  canvas.dispatchEvent(new PointerEvent(
      {touchstart: 'pointerdown', touchmove: 'pointermove', touchend: 'pointerup'}[type], {
        bubbles: true, cancelable: true, composed: true, view: window, pointerId: 100 + id,
        pointerType: 'touch', isPrimary: primary, clientX: x, clientY: y,
        screenX: x + screenX, screenY: y + screenY, width: 1, height: 1, pressure: 0.5,
        button: type === 'touchmove' ? -1 : 0, buttons: type === 'touchend' ? 0 : 1}));
  canvas.dispatchEvent(new TouchEvent(type, {
    bubbles: true, cancelable: true, composed: true, view: window,
    touches: list(down), targetTouches: list(down), changedTouches: list([changed])}));
'''


def launch():
    if not os.path.exists(DRIVER):
        raise RuntimeError(f'{DRIVER} is not installed')
    # Without a display the browser cannot start, and the driver waits for it forever.
    if not os.environ.get('DISPLAY'):
        raise RuntimeError('no X display: run under xvfb-run')
    # Debian 13's selenium takes the driver's path through its service only, Debian 12's
    # only as its own argument.
    if 'service' in inspect.signature(webdriver.WebKitGTK.__init__).parameters:
        driver = webdriver.WebKitGTK(service=Service(executable_path=DRIVER), options=Options())
    else:
        driver = webdriver.WebKitGTK(executable_path=DRIVER, options=Options())
    # Making the PDF and decoding the icons may take longer than the driver's default.
    driver.set_script_timeout(60)
    return driver


def wait_until(driver, script, seconds, what):
    WebDriverWait(driver, seconds, poll_frequency=0.1).until(
        lambda _: driver.execute_script(script), what)


def wait_started(driver):
    wait_until(driver, "return !!document.querySelector('#window.shown')", 60,
               'the program did not start within 60 s')


# The browser window sized so that the page's viewport is exactly width x height.
def set_viewport(driver, width, height):
    for _ in range(20):
        inner = driver.execute_script('return [innerWidth, innerHeight]')
        if inner == [width, height]:
            return
        rect = driver.get_window_rect()
        driver.set_window_rect(width=rect['width'] + width - inner[0],
                               height=rect['height'] + height - inner[1])
    raise RuntimeError(f'the viewport stays {inner[0]}x{inner[1]} instead of {width}x{height}')


# A fresh page with the program started, at a viewport of the given size.
@contextlib.contextmanager
def page(driver, width=1366, height=768, url=site):
    set_viewport(driver, width, height)
    driver.get(url)
    try:
        driver.execute_script(COLLECT)
        wait_started(driver)
        shown = driver.execute_script('return [innerWidth, innerHeight, devicePixelRatio]')
        if shown != [width, height, 1]:
            raise RuntimeError(f'viewport {shown[0]}x{shown[1]} at device pixel ratio {shown[2]}')
        settle(driver)
        yield
    finally:
        try:
            console_problems.extend(f'(after {last_check}) {problem}'
                                for problem in driver.execute_script(GATHER))
        except Exception as error:
            console_problems.append(describe(error))


# The page loaded anew by act(), and the program started again; what the page left had
# collected is kept, and the new one collects from its load on.
def reload(driver, act):
    console_problems.extend(f'(after {last_check}) {problem}'
                                for problem in driver.execute_script(GATHER))
    driver.execute_script('window.webkitRunLeft = true')
    act()
    wait_until(driver, "return !window.webkitRunLeft && document.readyState === 'complete'",
               60, 'the page did not load again within 60 s')
    driver.execute_script(COLLECT)
    wait_started(driver)
    settle(driver)


# Runs the body of an async function in the page and returns its result; a rejection
# becomes an exception here.
def run_async(driver, body):
    result = driver.execute_async_script('''
      const done = arguments[arguments.length - 1];
      (async () => {''' + body + '''})().then(
          (value) => done({value}), (error) => done({error: String(error)}));''')
    if 'error' in result:
        raise RuntimeError(result['error'])
    return result.get('value')


# Two screen frames, so that what the last input asked for is on the screen.
def settle(driver):
    driver.execute_async_script('''
      const done = arguments[arguments.length - 1];
      requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 50)));''')


def window_box(driver):
    return driver.execute_script('''
      const box = document.getElementById('window').getBoundingClientRect();
      return {x: box.x, y: box.y, width: box.width, height: box.height};''')


# The mouse moved to a viewport point, then pressed, released or both.
def mouse(driver, at, kind):
    actions = ActionBuilder(driver, duration=0)
    pointer = actions.pointer_action
    pointer.move_to_location(round(at[0]), round(at[1]))
    if kind in ('click', 'press'):
        pointer.pointer_down()
    if kind in ('click', 'release'):
        pointer.pointer_up()
    actions.perform()


# A click on one of the program's controls, by its name in the reference.
def click_control(driver, name):
    origin = window_box(driver)
    x, y = reference['controls'][name]
    mouse(driver, [origin['x'] + x, origin['y'] + y], 'click')


# A key by its DOM name ("a", "ArrowRight"), pressed and released.
def key(driver, name):
    # Selenium's names for the others: ArrowRight is ARROW_RIGHT.
    value = name if len(name) == 1 else getattr(
        Keys, re.sub(r'(?<=.)([A-Z])', r'_\1', name).upper())
    actions = ActionBuilder(driver, duration=0)
    actions.key_action.key_down(value).key_up(value)
    actions.perform()


def touch(driver, kind, finger, at=None):
    driver.execute_script(TOUCH, kind, finger, at)


# Replays a scenario's steps, with the mouse or with one finger. The variant 'second
# finger' puts a second finger down and lifts it in the middle of the drag; 're-press' rests
# a second finger there, lifts the dragging one and presses it again where it was, to drag
# on.
def replay(driver, scenario, variant=None):
    origin = window_box(driver)
    moves = 0
    finger = 1
    for step in scenario['steps']:
        at = [origin['x'] + step['at'][0], origin['y'] + step['at'][1]] if 'at' in step else None
        kind = step['type']
        if kind == 'click':
            mouse(driver, at, 'click')
        elif kind == 'key':
            key(driver, step['key'])
        elif not scenario['touch']:
            mouse(driver, at, kind)
        elif kind == 'press':
            finger = 1
            touch(driver, 'touchstart', finger, at)
        elif kind == 'move':
            touch(driver, 'touchmove', finger, at)
            moves += 1
            if variant == 'second finger' and moves == 4:
                # Another finger on the canvas, far from every point, held for a move and lifted.
                touch(driver, 'touchstart', 2, [origin['x'] + 700, origin['y'] + 600])
                touch(driver, 'touchmove', 2, [origin['x'] + 720, origin['y'] + 620])
                touch(driver, 'touchmove', 1, at)
                touch(driver, 'touchend', 2)
            if variant == 're-press' and moves == 4:
                touch(driver, 'touchstart', 2, [origin['x'] + 700, origin['y'] + 600])
                touch(driver, 'touchend', 1)
                settle(driver)
                touch(driver, 'touchstart', 3, at)
                finger = 3
        else:
            touch(driver, 'touchend', finger)
            if variant == 're-press':
                touch(driver, 'touchend', 2)
        settle(driver)
    settle(driver)


def shoot(driver, scenario, file):
    box = window_box(driver)
    if scenario['compare'] == 'canvas':
        x, y, width, height = reference['canvas']
        box = {'x': box['x'] + x, 'y': box['y'] + y, 'width': width, 'height': height}
    left, top = round(box['x']), round(box['y'])
    screen = Image.open(io.BytesIO(driver.get_screenshot_as_png()))
    viewport = driver.execute_script('return [innerWidth, innerHeight]')
    if list(screen.size) != viewport:
        raise RuntimeError(f'screenshot {screen.size} of a {viewport} viewport')
    screen.crop((left, top, left + round(box['width']), top + round(box['height']))).save(file)


def compare(name, shot_file):
    result = subprocess.run(
        [sys.executable, os.path.join(here, 'compare.py'),
         os.path.join(reference_dir, name + '.png'), shot_file,
         os.path.join(out_dir, f'{ENGINE}-{name}-differences.png')],
        capture_output=True, encoding='utf-8', check=False)
    return None if result.returncode == 0 else (result.stdout + result.stderr).strip()


def scenario_checks(driver):
    for scenario in reference['scenarios']:
        variants = [(scenario['name'], None)]
        if scenario['name'] == 'touch-drag-p':
            variants.append(('touch-drag-p-second-finger', 'second finger'))
            variants.append(('touch-drag-p-re-press', 're-press'))
        for label, variant in variants:
            try:
                with page(driver):
                    replay(driver, scenario, variant)
                    file = os.path.join(out_dir, f'{ENGINE}-{label}.png')
                    shoot(driver, scenario, file)
                report(label, compare(scenario['name'], file))
            except Exception as error:
                report(label, describe(error))


# The whole window on the screen, scaled evenly where the screen is smaller, centred in the
# room left of the full-screen button's strip and clear of that button. An iPad on its
# side (1024 x 700) is the size where the strip's width decides the scale.
TOOLBAR_WIDTH = 48


def fit_checks(driver):
    for width, height in [(1366, 650), (1180, 740), (1920, 1080), (1024, 700)]:
        name = f'fits-{width}x{height}'
        try:
            with page(driver, width, height):
                box = window_box(driver)
                scroll = driver.execute_script('return [document.documentElement.scrollWidth, '
                                               'document.documentElement.scrollHeight]')
                button = driver.execute_script('''
                  const shown = document.getElementById('fullscreen');
                  const r = shown.getBoundingClientRect();
                  return shown.hidden ? null
                                      : {x: r.x, y: r.y, width: r.width, height: r.height};''')
            ratio = box['width'] / 1014
            problems = []
            if (box['x'] < 0 or box['y'] < 0 or box['x'] + box['width'] > width + 0.5
                    or box['y'] + box['height'] > height + 0.5):
                problems.append(f'window at {json.dumps(box)}')
            if abs(box['height'] / 700 - ratio) > 0.002:
                problems.append(f'scaled unevenly: {ratio} and {box["height"] / 700}')
            if scroll[0] > width or scroll[1] > height:
                problems.append(f'the page scrolls: {scroll}')
            if height >= 700 + 8 and width >= 1014 + TOOLBAR_WIDTH and ratio != 1:
                problems.append(f'scaled to {ratio} where it fits')
            if (abs(box['x'] - (width - TOOLBAR_WIDTH - box['width']) / 2) > 1
                    or abs(box['y'] - (height - box['height']) / 2) > 1):
                problems.append(f'not centred: at {box["x"]}, {box["y"]}, '
                                f'{box["width"]} x {box["height"]}')
            if button and (box['x'] < button['x'] + button['width']
                           and button['x'] < box['x'] + box['width']
                           and box['y'] < button['y'] + button['height']
                           and button['y'] < box['y'] + box['height']):
                problems.append(f'the 全画面 button at {button["x"]}, {button["y"]} '
                                'covers the window')
            report(name, '; '.join(problems))
        except Exception as error:
            report(name, describe(error))


# 拡大 at a projector's 1920 x 1080: the window fills the screen evenly, wholly in view,
# and the canvas has one pixel for each of the screen's (Qt draws at the larger ratio);
# off again, the window is the desktop's picture pixel for pixel.
def enlarge_check(driver):
    width, height = 1920, 1080
    measure = '''
      const canvas = document.querySelector('#window > div').shadowRoot.querySelector('canvas');
      const box = canvas.getBoundingClientRect();
      return {pressed: document.getElementById('enlarge').getAttribute('aria-pressed'),
              canvas: [canvas.width, canvas.height, box.width, box.height]};'''
    try:
        problems = []
        with page(driver, width, height):
            driver.find_element(By.ID, 'enlarge').click()
            settle(driver)
            box = window_box(driver)
            on = driver.execute_script(measure)
            driver.save_screenshot(os.path.join(out_dir, f'{ENGINE}-enlarged-{width}x{height}.png'))
            driver.find_element(By.ID, 'enlarge').click()
            settle(driver)
            off = driver.execute_script(measure)
            file = os.path.join(out_dir, f'{ENGINE}-enlarged-off.png')
            shoot(driver, {'compare': 'window'}, file)
        scale = box['width'] / 1014
        if on['pressed'] != 'true' or off['pressed'] != 'false':
            problems.append(f'拡大 is aria-pressed="{on["pressed"]}", then "{off["pressed"]}"')
        if box['width'] < 0.9 * width and box['height'] < 0.9 * height:
            problems.append(f'the window fills only {box["width"]:.0f} x {box["height"]:.0f}')
        if abs(box['height'] / 700 - scale) > 0.002:
            problems.append(f'scaled unevenly: {scale} and {box["height"] / 700}')
        if (box['x'] < 0 or box['y'] < 0 or box['x'] + box['width'] > width + 0.5
                or box['y'] + box['height'] > height + 0.5):
            problems.append(f'window at {json.dumps(box)}')
        canvas = on['canvas']
        if abs(canvas[0] - canvas[2]) > 1 or abs(canvas[1] - canvas[3]) > 1:
            problems.append(f'a canvas of {canvas[0]} x {canvas[1]} shown at {canvas[2]} x {canvas[3]}')
        picture = compare('initial', file)
        if picture:
            problems.append(f'off again: {picture}')
        report('enlarge-1920x1080', '; '.join(problems))
    except Exception as error:
        report('enlarge-1920x1080', describe(error))


# A name typed in Japanese reaches the name dialog as typed.
def name_check(driver):
    name = 'japanese-name'
    try:
        with page(driver):
            click_control(driver, 'Command6')
            wait_until(driver, "return !!document.querySelector('#name-dialog[open]')", 10,
                       'no name dialog within 10 s')
            field = driver.find_element(By.ID, 'name-field')
            field.send_keys(NAME)
            value = field.get_property('value')
            driver.find_element(By.ID, 'name-cancel').click()
            wait_until(driver, "return !document.querySelector('#name-dialog[open]')", 10,
                       'the name dialog stayed open')
        report(name, None if value == NAME else f'the field holds "{value}"')
    except Exception as error:
        report(name, describe(error))


# --- Printing, the end page, offline, the manifest --------------------------------------

def cancel_button(driver):
    driver.find_element(By.ID, 'name-cancel').click()


def escape(driver):
    key(driver, 'Escape')


# Starts 印刷 and answers the name dialog: with a name and OK, or cancels it (by default
# with キャンセル).
def ask_to_print(driver, name, cancel=cancel_button):
    click_control(driver, 'Command6')
    wait_until(driver, "return !!document.querySelector('#name-dialog[open]')", 10,
               'no name dialog within 10 s')
    if name is None:
        cancel(driver)
    else:
        driver.find_element(By.ID, 'name-field').send_keys(name)
        driver.find_element(By.ID, 'name-ok').click()
    wait_until(driver, "return !document.querySelector('#name-dialog[open]')", 10,
               'the name dialog stayed open')


# Records what the page hands the browser to show; blocked, it opens nothing.
def watch_opened(driver, blocked):
    with open(os.path.join(here, 'watch_opened.js'), encoding='utf-8') as script:
        driver.execute_script(script.read() + 'watchOpened(arguments[0]);', blocked)


def opened_pdf(driver):
    wait_until(driver, 'return window.openedForTest.length > 0', 30,
               'no PDF handed to the browser within 30 s')
    text = run_async(driver, '''
      const data = new Uint8Array(await (await fetch(window.openedForTest[0])).arrayBuffer());
      let text = '';
      for (const byte of data)
        text += String.fromCharCode(byte);
      return btoa(text);''')
    return base64.b64decode(text)


def pdf_problems(file, name):
    problems = []

    def run(tool, args):
        return subprocess.run([tool, *args], capture_output=True, encoding='utf-8',
                              check=True).stdout

    text = run('/usr/bin/pdftotext', ['-layout', file, '-'])
    for expected in ['名前：' + name, '初期画面', '跡を残す', 'nonClear', '印刷', '終了']:
        if expected not in text:
            problems.append(f'no "{expected}" in its text')
    info = run('/usr/bin/pdfinfo', [file])
    if '円周角の定理' not in info or name not in info:
        problems.append("its title is not the program's and the name")
    if not re.search(r'Pages:\s+1\n', info):
        problems.append('not one page')
    if not re.search(r'Page size:\s+84[12](\.\d+)? x 595(\.\d+)?', info):
        problems.append('not an A4 landscape page')
    # The canvas as one image of its own pixels, stored losslessly, as on the desktop; the
    # controls' shading may come as small pictures of the style's.
    images = [line for line in run('/usr/bin/pdfimages', ['-list', file]).split('\n')[2:]
              if line.strip()]
    canvas = [line for line in images if re.match(r'\s*\d+\s+\d+\s+image\s+878\s+630\s', line)]
    if len(canvas) != 1:
        problems.append(f'{len(canvas)} images of the canvas instead of one')
    if any(re.search(r'\b(jpeg|jpx|jbig2|ccitt)\b', line) for line in images):
        problems.append('a lossy image')
    return problems


# A window that the page opened, closed again, the driver back on the page.
def close_others(driver, keep):
    for handle in driver.window_handles:
        if handle != keep:
            driver.switch_to.window(handle)
            driver.close()
    driver.switch_to.window(keep)


def print_checks(driver):
    main_window = driver.current_window_handle
    try:
        with page(driver):
            watch_opened(driver, False)
            ask_to_print(driver, NAME)
            file = os.path.join(out_dir, f'{ENGINE}-print.pdf')
            with open(file, 'wb') as pdf:
                pdf.write(opened_pdf(driver))
            problems = pdf_problems(file, NAME)
            # The browser opened it in a tab of its own, as a print from a press of OK
            # should.
            if not driver.execute_script('return window.tabOpenedForTest[0]'):
                problems.append('the browser blocked the tab of the printed page')
        report('print-pdf', '; '.join(problems))
    except Exception as error:
        report('print-pdf', describe(error))
    finally:
        close_others(driver, main_window)
    # Cancelled, with キャンセル or with Escape: nothing printed, the figure as it was, and
    # then 印刷 asks again and prints.
    for name, cancel in [('print-cancelled', cancel_button), ('print-escaped', escape)]:
        try:
            with page(driver):
                watch_opened(driver, False)
                ask_to_print(driver, None, cancel)
                settle(driver)
                file = os.path.join(out_dir, f'{ENGINE}-{name}.png')
                shoot(driver, {'compare': 'window'}, file)
                opened = driver.execute_script('return window.openedForTest.length')
                problem = 'a PDF was handed to the browser' if opened else compare('initial', file)
                if not problem:
                    try:
                        ask_to_print(driver, 'A')
                        opened_pdf(driver)
                    except Exception as error:
                        problem = f'印刷 a second time: {describe(error)}'
            report(name, problem)
        except Exception as error:
            report(name, describe(error))
        finally:
            close_others(driver, main_window)
    # A blocked new tab: the page says so and offers the file to save.
    try:
        with page(driver):
            watch_opened(driver, True)
            ask_to_print(driver, 'A')
            wait_until(driver, "return !!document.querySelector('#message-dialog[open]')", 30,
                       'no message within 30 s')
            link = driver.execute_script('''
              const a = document.getElementById('message-save');
              return {href: a.href, file: a.download, shown: !a.closest('[hidden]'),
                      text: document.getElementById('message-text').textContent};''')
        problems = []
        if not link['shown'] or not link['href'].startswith('blob:'):
            problems.append('no link to save the PDF')
        if not re.fullmatch(r'円周角の定理_\d{4}-\d{2}-\d{2}_\d{6}\.pdf', link['file']):
            problems.append(f'the file is named "{link["file"]}"')
        if 'PDF' not in link['text']:
            problems.append(f'the message says "{link["text"]}"')
        report('print-blocked', '; '.join(problems))
    except Exception as error:
        report('print-blocked', describe(error))
    finally:
        close_others(driver, main_window)


# 終了 shows the end page; its button starts the program again.
def end_check(driver):
    try:
        with page(driver):
            click_control(driver, 'Command2')
            wait_until(driver, "return !!document.querySelector('#ended:not([hidden])')", 10,
                       'no end page within 10 s')
            window_shown = driver.execute_script(
                "return !!document.querySelector('#window.shown')")
            reload(driver, lambda: driver.find_element(By.ID, 'restart').click())
            file = os.path.join(out_dir, f'{ENGINE}-restarted.png')
            shoot(driver, {'compare': 'window'}, file)
        report('end-and-restart',
               'the window stays shown after 終了' if window_shown else compare('initial', file))
    except Exception as error:
        report('end-and-restart', describe(error))


# The printed page's tab outlives its program's tab: after 終了 and starting again, the
# PDF's own address still gives the PDF, as a reload of that tab asks for it.
def pdf_tab_check(driver):
    main_window = driver.current_window_handle
    try:
        with page(driver):
            run_async(driver, '''
              await navigator.serviceWorker.ready;
              while (!navigator.serviceWorker.controller)
                await new Promise((resolve) => setTimeout(resolve, 50));''')
            before = set(driver.window_handles)
            ask_to_print(driver, NAME)
            address = None
            for _ in range(300):
                for handle in set(driver.window_handles) - before:
                    driver.switch_to.window(handle)
                    if driver.current_url not in ('', 'about:blank'):
                        address = driver.current_url
                driver.switch_to.window(main_window)
                if address:
                    break
                time.sleep(0.1)
            if not address:
                raise RuntimeError('no tab of the printed page')
            click_control(driver, 'Command2')
            wait_until(driver, "return !!document.querySelector('#ended:not([hidden])')", 10,
                       'no end page within 10 s')
            reload(driver, lambda: driver.find_element(By.ID, 'restart').click())
            loaded = run_async(driver, '''
              try {
                const response = await fetch(arguments[0]);
                const start = new Uint8Array(await response.arrayBuffer()).slice(0, 5);
                return {status: response.status, type: response.headers.get('Content-Type'),
                        start: String.fromCharCode(...start)};
              } catch (error) {
                return {error: String(error)};
              }'''.replace('arguments[0]', json.dumps(address)))
        good = (loaded.get('status') == 200 and loaded.get('type') == 'application/pdf'
                and loaded.get('start') == '%PDF-')
        report('pdf-tab-after-reload', None if good else f'{address} then gives {loaded}')
    except Exception as error:
        report('pdf-tab-after-reload', describe(error))
    finally:
        close_others(driver, main_window)


# After one visit the page opens and works with the network gone: the server stopped.
def offline_check(driver):
    try:
        with page(driver):
            ready = run_async(driver, '''
              if (!('serviceWorker' in navigator))
                return 'this browser keeps no service worker';
              const registration = await navigator.serviceWorker.ready;
              for (let i = 0; i < 200 && !navigator.serviceWorker.controller; i++)
                await new Promise((resolve) => setTimeout(resolve, 50));
              return registration.active ? null : 'no active service worker';''')
            if ready:
                report('offline-reload', ready)
                return
            stop_server()
            reload(driver, driver.refresh)
            scenario = next(s for s in reference['scenarios'] if s['name'] == 'mouse-drag-p')
            replay(driver, scenario)
            file = os.path.join(out_dir, f'{ENGINE}-offline.png')
            shoot(driver, scenario, file)
        report('offline-reload', compare(scenario['name'], file))
    except Exception as error:
        report('offline-reload', describe(error))
    finally:
        if not server:
            start_server()


# Until this origin's service worker has taken over.
def worker_activated(driver):
    run_async(driver, '''
      const worker = (await navigator.serviceWorker.ready).active;
      while (worker.state !== 'activated')
        await new Promise((resolve) => {
          worker.addEventListener('statechange', resolve, {once: true});
        });''')


# What the page gets for a file of the site.
def digest_in_page(driver, name):
    return run_async(driver, f'''
      const data = await (await fetch({json.dumps(name)})).arrayBuffer();
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
      return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');''')


def digest_of_site(name):
    with open(os.path.join(site_dir, name), 'rb') as file:
        return hashlib.sha256(file.read()).hexdigest()


# Taking over, the worker deletes its own older version's cache and no other: a school's
# host may serve several applications on one origin.
def before_other_caches(driver, copy):
    driver.get(copy.url + 'files.json')
    run_async(driver, '''
      for (const name of ['timetable-v3', 'inscribed-angle-0.9.0-0123456789ab'])
        await (await caches.open(name)).put('kept.txt', new Response('kept'));''')


def only_its_own_caches_deleted(driver, copy):
    worker_activated(driver)
    with open(os.path.join(site_dir, 'files.json'), encoding='utf-8') as file:
        version = json.load(file)['version']
    names = sorted(run_async(driver, 'return await caches.keys();'))
    if names != ['inscribed-angle-' + version, 'timetable-v3']:
        return f'the caches are {", ".join(names)}'
    return None


# The first visit is served by the worker once it has taken over, with no reload: the face
# fetched for the first name still comes after the network has gone.
def first_visit_served(driver, copy):
    worker_activated(driver)
    copy.stop_serving()
    watch_opened(driver, False)
    ask_to_print(driver, NAME)
    file = os.path.join(out_dir, f'{ENGINE}-first-visit-print.pdf')
    with open(file, 'wb') as pdf:
        pdf.write(opened_pdf(driver))
    return '; '.join(pdf_problems(file, NAME))


# A page open when a new version comes to the host goes on with its own version's files:
# here the face that a name needs.
def open_page_keeps_its_version(driver, copy):
    worker_activated(driver)
    reload(driver, driver.refresh)
    face = 'fonts/page-gothic-whole.ttf'
    copy.replace(face, b'the face of a newer version')
    if digest_in_page(driver, face) != digest_of_site(face):
        return f'{face} came from the newer version'
    return None


# The service worker, each case on a copy of the site at an origin that no worker has
# served yet: name, what comes before the first visit, the check after it.
WORKER_CASES = [
    ('worker-deletes-only-its-own-caches', before_other_caches, only_its_own_caches_deleted),
    ('first-visit-served-by-the-worker', None, first_visit_served),
    ('open-page-keeps-its-version', None, open_page_keeps_its_version),
]


def worker_checks(driver):
    main_window = driver.current_window_handle
    for name, before, check in WORKER_CASES:
        copy = None
        try:
            copy = SiteCopy()
            if before:
                before(driver, copy)
            with page(driver, url=copy.url):
                problem = check(driver, copy)
            report(name, problem)
        except Exception as error:
            report(name, describe(error))
        finally:
            close_others(driver, main_window)
            if copy:
                copy.remove()


# A copy of the site as its next version: the same files under another version, and a
# mark in its page to tell the two apart.
def next_version(mark):
    folder = os.path.join(out_dir, f'{ENGINE}-site-{mark}')
    shutil.rmtree(folder, ignore_errors=True)
    # The twins are left out, so that nothing of the old version can be sent for them.
    shutil.copytree(site_dir, folder, ignore=shutil.ignore_patterns('*.br', '*.gz'))
    with open(os.path.join(folder, 'files.json'), encoding='utf-8') as file:
        files = json.load(file)
    old = files['version']
    files['version'] = f'{old}-{mark}'
    with open(os.path.join(folder, 'files.json'), 'w', encoding='utf-8') as file:
        json.dump(files, file)
    for name, before, after in [('sw.js', old, files['version']),
                                ('index.html', '</head>',
                                 f'<meta name="version-mark" content="{mark}"></head>')]:
        with open(os.path.join(folder, name), encoding='utf-8') as file:
            text = file.read()
        with open(os.path.join(folder, name), 'w', encoding='utf-8') as file:
            file.write(text.replace(before, after))
    return folder


SHOWN_MARK = '''
  const meta = document.querySelector('meta[name="version-mark"]');
  return meta && document.querySelector('#window.shown') ? meta.content : null;'''
OFFERED = "return !!document.querySelector('#update-bar:not([hidden])')"


# A new version put on the server while the one tab stays open: the page offers
# 「新しい版があります — 更新」, and pressing it switches to the whole new version; then
# with another version waiting, reloading the only tab switches as well.
def update_check(driver):
    name = 'new-version'
    try:
        with page(driver):
            run_async(driver, '''
              await navigator.serviceWorker.ready;
              while (!navigator.serviceWorker.controller)
                await new Promise((resolve) => setTimeout(resolve, 50));''')
            problems = []
            for mark, how in [('next', 'update'), ('after-next', 'reload')]:
                stop_server()
                start_server(next_version(mark))
                # The browser's own check for a new worker, which it makes from time to time.
                run_async(driver, 'await (await navigator.serviceWorker.getRegistration()).update();')
                wait_until(driver, OFFERED, 60, 'no offer of the new version within 60 s')
                offer = driver.find_element(By.ID, 'update').text
                if offer != '新しい版があります — 更新':
                    problems.append(f'the page offers "{offer}"')
                if how == 'update':
                    reload(driver, lambda: driver.find_element(By.ID, 'update').click())
                else:
                    reload(driver, driver.refresh)
                # The version's switch loads the page once more.
                with contextlib.suppress(Exception):
                    wait_until(driver, f'return (() => {{{SHOWN_MARK}}})() === {json.dumps(mark)}',
                               60, 'no new version')
                # A page loaded by the page itself collects from now on.
                driver.execute_script('if (!window.webkitRunProblems) {' + COLLECT + '}')
                seen = driver.execute_script(SHOWN_MARK)
                files = run_async(driver, "return (await (await fetch('files.json')).json()).version;")
                if seen != mark or not files.endswith('-' + mark):
                    problems.append(f'after {how}, the page of "{seen}" with files of {files}')
                if driver.execute_script(OFFERED):
                    problems.append(f'after {how}, still an offer of a new version')
            # The last switch may have loaded the page once more since; that page collects
            # what its console says too.
            wait_started(driver)
            driver.execute_script('if (!window.webkitRunProblems) {' + COLLECT + '}')
        report(name, '; '.join(problems))
    except Exception as error:
        report(name, describe(error))
    finally:
        stop_server()
        start_server()
        # The checks after this one share its origin: they must find no worker or cache
        # of the versions made up here, which would offer, and load, another version.
        with contextlib.suppress(Exception):
            run_async(driver, '''
              for (const registration of await navigator.serviceWorker.getRegistrations())
                await registration.unregister();
              for (const name of await caches.keys())
                await caches.delete(name);''')


# The manifest makes an installable app: its fields, and icons that load.
def manifest_check(driver):
    try:
        with page(driver):
            with open(os.path.join(here, 'manifest_problems.js'), encoding='utf-8') as script:
                problems = run_async(driver, script.read() + 'return await manifestProblems();')
        report('manifest', '; '.join(problems))
    except Exception as error:
        report('manifest', describe(error))


# What a screen reader finds: WebKit lets no driver read its accessibility tree, so the
# DOM's roles and ARIA attributes, as browsers.mjs reads them in Firefox.
with open(os.path.join(here, 'controls_expected.json'), encoding='utf-8') as expected_file:
    expected = json.load(expected_file)
with open(os.path.join(here, 'controls_seen.js'), encoding='utf-8') as seen_file:
    SEEN = seen_file.read()


def seen(driver):
    return driver.execute_script(SEEN + 'return controlsSeen();')


def focused_name(found):
    return next((n['name'] for n in found if n['focused']), '(nothing)')


def names_problems(found):
    problems = []
    for role, name in expected['controls']:
        node = next((n for n in found if n['role'] == role and n['name'] == name), None)
        if node is None:
            problems.append(f'no {role} "{name}"')
        elif role in ('checkbox', 'radio') and node['checked'] != (
                'true' if name in expected['checkedAtStart'] else 'false'):
            problems.append(f'"{name}" checked: {node["checked"]}')
    # The desktop's one Latin name is its own.
    english = [n['name'] for n in found
               if re.search(r'[A-Za-z]{2,}', n['name']) and n['name'] != 'nonClear']
    if english:
        problems.append('English: ' + ', '.join(english))
    figure = next((n for n in found if n['role'] == 'application' and n['name'] == '図'), None)
    if not figure or expected['description'] not in figure['description']:
        problems.append(f'図 described as "{figure["description"] if figure else ""}"')
    problems += [f'"{r}" read before its box is ticked'
                 for r in expected['readouts'] if any(n['name'] == r for n in found)]
    return problems


# The figure's description and the live region say what the read-outs show, and that is
# not what the keys left.
def current_problems(found):
    def readout(what):
        return next((n['name'] for n in found if n['role'] == 'text' and
                     re.fullmatch(what + r' [0-9.]+ 度', n['name'])), None)
    central, inscribed = readout('中心角'), readout('円周角')
    if not central or not inscribed:
        return ['the read-outs are gone']
    said = f'{central}、{inscribed}'
    figure = next((n for n in found if n['role'] == 'application' and n['name'] == '図'), None)
    news = ' '.join(n['text'] for n in found if n['live'] == 'polite')
    problems = ['the drag did not move A'] if central == expected['movedReadouts'][0] else []
    if not figure or said not in figure['description']:
        problems.append(f'図 described as "{figure["description"] if figure else ""}"')
    if said not in news:
        problems.append(f'the live region holds "{news}"')
    return problems


def screen_reader_checks(driver):
    try:
        with page(driver):
            found = seen(driver)
            report('screen-reader-names', '; '.join(names_problems(found)))

            for name in expected['ticked']:
                driver.execute_script(SEEN + 'return pressControl(arguments[0]);', name)
            settle(driver)
            found = seen(driver)
            report('screen-reader-press', '; '.join(
                [f'"{name}" not ticked' for name in expected['ticked']
                 if not any(n['name'] == name and n['checked'] == 'true' for n in found)] +
                [f'no "{r}"' for r in expected['readouts'] if not any(n['name'] == r for n in found)]))

            # The keys go to the figure, which has the focus from the start.
            start_focus = focused_name(found)
            for name in expected['keys']:
                key(driver, name)
            settle(driver)
            found = seen(driver)
            figure = next((n for n in found if n['role'] == 'application' and n['name'] == '図'),
                          None)
            news = ' '.join(n['text'] for n in found if n['live'] == 'polite')
            problems = [] if start_focus == '図' else [f'the focus starts on "{start_focus}"']
            problems += [f'no "{r}"' for r in expected['movedReadouts']
                         if not any(n['name'] == r for n in found)]
            if not figure or expected['movedDescription'] not in figure['description']:
                problems.append(f'図 described as "{figure["description"] if figure else ""}"')
            if expected['movedDescription'] not in news:
                problems.append(f'the live region holds "{news}"')
            report('screen-reader-keys', '; '.join(problems))

            # A pointer's drag of A: at its end the description and the news are current, as
            # the read-outs are.
            drag_on_circle(driver, CIRCLE['a'] + 10, CIRCLE['a'] + 30)
            found = seen(driver)
            problems = current_problems(found)
            if focused_name(found) != '図':
                problems.append(f'the focus is on "{focused_name(found)}" after the drag')
            report('screen-reader-drag', '; '.join(problems))

            # Tab walks the controls in the desktop's order and leaves the window; Shift+Tab
            # comes back, and the focus shows.
            want = expected['tabOrder'][1:] + [expected['afterWindow']]
            walked = []
            for _ in want:
                key(driver, 'Tab')
                walked.append(focused_name(seen(driver)))
            actions = ActionBuilder(driver, duration=0)
            actions.key_action.key_down(Keys.SHIFT).key_down(Keys.TAB).key_up(Keys.TAB) \
                .key_up(Keys.SHIFT)
            actions.perform()
            back = focused_name(seen(driver))
            outline = driver.execute_script(
                'return getComputedStyle(document.activeElement).outlineStyle')
            problems = [] if walked == want else ['Tab walks ' + ' → '.join(walked)]
            if back != expected['tabOrder'][-1]:
                problems.append(f'Shift+Tab comes back to "{back}"')
            if outline == 'none':
                problems.append('the focus does not show')
            report('screen-reader-tab', '; '.join(problems))
    except Exception as error:
        report('screen-reader', describe(error))


# 音: off until pressed; then P along its arc holds the pitch, A changes it, and P across B
# onto the other arc jumps to that arc's. The frequencies the page sets are recorded by
# wrapping AudioParam before the press.
with open(os.path.join(here, 'tone_record.js'), encoding='utf-8') as tone_file:
    TONE = tone_file.read()
# The figure's circle in the window, and where the points start (degrees).
CIRCLE = {'centre': [441, 381], 'radius': 250, 'p': 110, 'a': 220, 'b': 320}


def drag_on_circle(driver, start, end):
    origin = window_box(driver)

    def at(degrees):
        t = math.radians(degrees)
        return [origin['x'] + CIRCLE['centre'][0] + CIRCLE['radius'] * math.cos(t),
                origin['y'] + CIRCLE['centre'][1] - CIRCLE['radius'] * math.sin(t)]
    mouse(driver, at(start), 'press')
    step = 5 if end > start else -5
    for degrees in range(start + step, end + step, step):
        mouse(driver, at(degrees), 'move')
        settle(driver)
    mouse(driver, at(end), 'release')
    settle(driver)
    return driver.execute_script(TONE + 'return takeFrequencies();')


def tone_check(driver):
    try:
        with page(driver):
            driver.execute_script(TONE + 'recordFrequencies();')
            before = drag_on_circle(driver, CIRCLE['p'], CIRCLE['p'] - 10)
            driver.find_element(By.ID, 'tone').click()
            pressed = driver.find_element(By.ID, 'tone').get_attribute('aria-pressed')
            along_arc = drag_on_circle(driver, CIRCLE['p'] - 10, CIRCLE['p'] - 40)
            by_a = drag_on_circle(driver, CIRCLE['a'], CIRCLE['a'] + 20)
            # P across B, onto the other arc: one pitch before, another after.
            across = drag_on_circle(driver, CIRCLE['p'] - 40, CIRCLE['b'] - 360 - 20)
        problems = []
        if before:
            problems.append(f'a tone before 音 is pressed: {before}')
        if pressed != 'true':
            problems.append(f'音 is aria-pressed="{pressed}"')
        if not along_arc or len(set(along_arc)) != 1:
            problems.append(f'P along its arc sets {along_arc or "nothing"}')
        if len(set(by_a)) < 2 or (along_arc and along_arc[0] in by_a):
            problems.append(f'A moved sets {by_a or "nothing"}')
        if len(set(across)) != 2 or across[0] == across[-1]:
            problems.append(f'P across B sets {across or "nothing"}')
        report('tone', '; '.join(problems))
    except Exception as error:
        report('tone', describe(error))


# Opened from a file (index.html double-clicked in the unpacked zip), the page says that
# it needs a web address and what to do instead, and offers no reload that cannot help.
def file_check(driver):
    try:
        driver.get('file://' + os.path.abspath(os.path.join(site_dir, 'index.html')))
        wait_until(driver, "return !!document.querySelector('#problem:not([hidden])')", 30,
                   'no problem notice within 30 s')
        text, retry = driver.execute_script(
            "return [document.getElementById('problem-text').textContent, "
            "!document.getElementById('problem-retry').closest('[hidden]')]")
        problems = [f'no "{expected}" in "{text}"' for expected in ('http://', 'README', 'Windows 版')
                    if expected not in text]
        if retry:
            problems.append('it offers to load again')
        report('opened-from-file', '; '.join(problems))
    except Exception as error:
        report('opened-from-file', describe(error))


def main():
    # Stopped from outside, it still closes the browser and stops the server.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    driver = None
    try:
        start_server()
        driver = launch()
        scenario_checks(driver)
        fit_checks(driver)
        enlarge_check(driver)
        name_check(driver)
        print_checks(driver)
        end_check(driver)
        manifest_check(driver)
        offline_check(driver)
        update_check(driver)
        pdf_tab_check(driver)
        file_check(driver)
        worker_checks(driver)
        screen_reader_checks(driver)
        tone_check(driver)
    except Exception as error:
        report('start', describe(error))
    finally:
        if driver:
            driver.quit()
        stop_server()
    report('console', ' | '.join(console_problems[:5]))
    print(f'{ENGINE}: {passed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
