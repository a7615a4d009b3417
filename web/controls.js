// The window's controls as the page's own elements, for a screen reader: the program
// sends each control's role, desktop name, state and place, in the desktop's Tab order, and
// every change after. The window itself is a picture to the browser; these elements lie
// over it, take the keyboard focus, hand their keys to the window and a screen reader's
// press to the program, and let Tab leave the window for the page.
'use strict';

window.InscribedControls = function (windowBox, program) {
  let layer = null;
  let elements = [];
  let rows = [];
  let news = null;
  // The control that has the window's own focus.
  let windowFocus = 0;
  let tabbing = false;

  const qtScreen = () => windowBox.firstElementChild;
  const qtWindow = () => {
    const screen = qtScreen();
    return screen && screen.shadowRoot ? screen.shadowRoot.querySelector('.qt-window') : null;
  };

  function element(row, index) {
    let node;
    if (row.role === 'text') {
      node = document.createElement('span');
    } else if (row.role === 'figure') {
      node = document.createElement('div');
      // The figure takes its letter and arrow keys itself, in a screen reader's reading
      // mode too.
      node.setAttribute('role', 'application');
      node.tabIndex = 0;
      const description = document.createElement('span');
      description.id = 'figure-description';
      description.hidden = true;
      node.appendChild(description);
      node.setAttribute('aria-describedby', description.id);
    } else {
      node = document.createElement('button');
      node.type = 'button';
      if (row.role === 'checkbox' || row.role === 'radio')
        node.setAttribute('role', row.role);
    }
    node.className = 'control';
    const [left, top, width, height] = row.place;
    Object.assign(node.style, {
      left: left + 'px', top: top + 'px', width: width + 'px', height: height + 'px'});
    if (row.role !== 'text') {
      node.addEventListener('focus', () => {
        windowFocus = index;
        const running = program();
        if (running)
          running.pageControlFocused(index, tabbing);
      });
      node.addEventListener('keydown', passKey);
      node.addEventListener('keyup', passKey);
    }
    if (row.role !== 'text' && row.role !== 'figure') {
      // A screen reader's press, or a click the page sends: the keyboard's own presses
      // reach the window as keys.
      node.addEventListener('click', () => {
        const running = program();
        if (running)
          running.pageControlPressed(index);
      });
    }
    return node;
  }

  // Every key but Tab goes to the window, which answers it as the desktop does (Space
  // ticks a box, the arrows move the chosen point); Tab is the browser's, so that it walks
  // these elements in their order and leaves the window after the last.
  function passKey(event) {
    if (event.key === 'Tab')
      return;
    const target = qtWindow();
    if (!target)
      return;
    target.dispatchEvent(new KeyboardEvent(event.type, {
      key: event.key, code: event.code, repeat: event.repeat, shiftKey: event.shiftKey,
      ctrlKey: event.ctrlKey, altKey: event.altKey, metaKey: event.metaKey,
      bubbles: true, cancelable: true, composed: true}));
    event.preventDefault();
    event.stopPropagation();
  }

  function show(index, row) {
    const node = elements[index];
    const old = rows[index] || {};
    rows[index] = row;
    const kind = row.role;
    if (row.hidden !== old.hidden)
      node.hidden = row.hidden;
    if (kind === 'text') {
      if (row.name !== old.name)
        node.textContent = row.name;
      return;
    }
    if (row.name !== old.name) {
      if (kind === 'figure')
        node.setAttribute('aria-label', row.name);
      else
        node.textContent = row.name;
    }
    if (kind === 'figure' && row.description !== old.description) {
      node.firstChild.textContent = row.description;
      if (old.description !== undefined)
        announce(old.description, row.description);
    }
    if (kind === 'checkbox' || kind === 'radio')
      node.setAttribute('aria-checked', row.checked ? 'true' : 'false');
    else if (kind === 'mode')
      node.setAttribute('aria-pressed', row.checked ? 'true' : 'false');
    if (kind !== 'figure' && row.disabled !== old.disabled)
      node.disabled = row.disabled;
  }

  // The sentences of the figure's description that changed, said politely: the program
  // describes the figure at its own pace (a tenth of a second at most during a drag, and
  // once at its end), so the news keeps that pace.
  function announce(before, after) {
    const was = before.split('。');
    const changed = after.split('。').filter((sentence, i) => sentence && sentence !== was[i]);
    if (changed.length)
      news.textContent = changed.join('。') + '。';
  }

  return {
    mirror(list) {
      layer = document.createElement('div');
      layer.id = 'controls';
      elements = list.map(element);
      rows = [];
      list.forEach((row, index) => show(index, row));
      layer.append(...elements);
      news = document.createElement('div');
      news.id = 'figure-news';
      news.setAttribute('role', 'status');
      news.setAttribute('aria-live', 'polite');
      layer.appendChild(news);
      windowBox.appendChild(layer);
      // Qt's own picture of the window is no Tab stop and says nothing: these elements
      // speak for it, and Qt's English switch for its own partial tree goes.
      const screen = qtScreen();
      if (screen) {
        screen.setAttribute('aria-hidden', 'true');
        screen.tabIndex = -1;
        const root = screen.shadowRoot;
        if (root) {
          for (const node of root.querySelectorAll('.hidden-visually-read-by-screen-reader'))
            node.remove();
          for (const node of root.querySelectorAll('canvas, [tabindex]'))
            node.tabIndex = -1;
        }
      }
      // Qt's text field for input methods would take the browser's focus each time the
      // window moves its own; no control of the window takes text (the page asks for
      // names), so it takes no focus and says nothing.
      for (const node of document.body.children) {
        if (node.tagName === 'INPUT') {
          node.setAttribute('aria-hidden', 'true');
          node.inert = true;
        }
      }
      // The browser's focus stays on these elements while it is in the window: a click
      // that gives the window's canvas the focus gives it back to the control that has
      // the window's own.
      windowBox.addEventListener('focusin', (event) => {
        if (event.target === screen)
          this.focusWindow();
      });
      // A Tab's focus shows its frame, a pointer's does not (the window draws its own).
      document.addEventListener('keydown', (event) => {
        tabbing = event.key === 'Tab';
        if (tabbing)
          layer.classList.add('walked');
      }, true);
      document.addEventListener('pointerdown', () => {
        tabbing = false;
        layer.classList.remove('walked');
      }, true);
    },
    update(index, row) {
      if (elements[index])
        show(index, Object.assign({}, rows[index], row));
    },
    // The window moved its focus (a click on a control): the page's focus follows while
    // it is in the window.
    focus(index) {
      windowFocus = index;
      const active = document.activeElement;
      if (elements[index] && active && windowBox.contains(active) && active !== elements[index])
        elements[index].focus({preventScroll: true});
    },
    // The figure, which holds the focus from the start.
    focusFigure() {
      const figure = rows.findIndex((row) => row.role === 'figure');
      if (figure < 0)
        return false;
      windowFocus = figure;
      return this.focusWindow();
    },
    focusWindow() {
      const target = elements[windowFocus];
      if (!target)
        return false;
      target.focus({preventScroll: true});
      return true;
    },
  };
};
