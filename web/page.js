// The page around the program: loads it with a progress bar, fits the window to the
// screen, and lends the program what only the page has (a text field that takes any input
// method, the browser's PDF viewer, an end page).
'use strict';

(function () {
  const program = 'inscribed-angle';
  const windowWidth = 1014;
  const windowHeight = 700;
  // Room at the right for the full-screen button.
  const toolbarWidth = 48;

  const $ = (id) => document.getElementById(id);
  const stage = $('stage');
  const windowBox = $('window');
  let module = null;

  // --- Problems -----------------------------------------------------------------------

  // retry: whether loading again may help.
  function showProblem(text, retry = true) {
    $('loading').hidden = true;
    windowBox.classList.remove('shown');
    $('problem-text').textContent = text;
    $('problem-retry').hidden = !retry;
    $('problem').hidden = false;
  }
  $('problem-retry').addEventListener('click', () => location.reload());

  const noWebAssembly =
    'このブラウザーでは教材を動かせません（WebAssembly が使えません）。' +
    'Chrome、Edge、Safari、Firefox の新しい版で開いてください。';
  const loadFailed =
    '教材のファイルを読み込めませんでした。ネットワークにつながっているか確かめて、' +
    'もう一度読み込んでください。';
  const stopped = '教材が止まってしまいました。もう一度読み込んでください。';
  // Browsers load no program files into a page opened from a file (a double-click on
  // index.html), whatever the network.
  const openedFromFile =
    'この教材は、ファイルを開いただけでは動きません。http:// か https:// で始まる Web の' +
    'アドレスから開いてください。学校の Web サーバーに置く方法は、README の' +
    '「Putting the page on a web server」の項にあります。' +
    'ネットワークなしで 1 台のパソコンで使うときは、Windows 版を使ってください。';

  // --- Fitting the window to the screen -----------------------------------------------

  // 拡大 (a projector, a board, low vision): the window fills the screen evenly, and the
  // program draws at the screen's resolution. Qt takes the device pixel ratio from the
  // page: the page's own ratio times the window's scale, so that each pixel of the
  // canvas is one of the screen's and text and lines stay sharp. Off, the window is 1:1
  // and pixel-exact again.
  let enlarged = false;
  let enlargement = 1;
  // The browser's own ratio, where the browser keeps it (on the window or its prototype).
  const ownRatio = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
  const browserRatio = ownRatio ||
      Object.getOwnPropertyDescriptor(Object.getPrototypeOf(window), 'devicePixelRatio');
  const pageRatio = () => browserRatio.get.call(window);
  function drawAtScale(scale) {
    if (scale === enlargement || !browserRatio || !browserRatio.get || !browserRatio.configurable)
      return;
    enlargement = scale;
    if (scale !== 1)
      Object.defineProperty(window, 'devicePixelRatio', {
        configurable: true,
        get: () => pageRatio() * enlargement,
      });
    else if (ownRatio)
      Object.defineProperty(window, 'devicePixelRatio', ownRatio);
    else
      delete window.devicePixelRatio;
    // Qt reads the ratio again when it measures its screens.
    if (module)
      module.qtResizeAllScreens();
  }

  // Scales the whole window down evenly where the screen is smaller, never up unless
  // enlarged: at a scale of one every window pixel is a whole number of device pixels.
  function fitWindow() {
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const fit = Math.min((width - toolbarWidth) / windowWidth, height / windowHeight);
    const scale = enlarged ? Math.max(1, fit) : Math.min(1, fit);
    drawAtScale(enlarged ? scale : 1);
    const left = Math.max(0, Math.floor((width - toolbarWidth - windowWidth * scale) / 2));
    const top = Math.max(0, Math.floor((height - windowHeight * scale) / 2));
    windowBox.style.left = left + 'px';
    windowBox.style.top = top + 'px';
    windowBox.style.transform = scale !== 1 ? 'scale(' + scale + ')' : '';
  }
  window.addEventListener('resize', fitWindow);
  fitWindow();

  // --- Full screen --------------------------------------------------------------------

  const fullscreenButton = $('fullscreen');
  const root = document.documentElement;
  const requestFullscreen = root.requestFullscreen || root.webkitRequestFullscreen;
  const fullscreenElement = () =>
    document.fullscreenElement || document.webkitFullscreenElement || null;
  const exitFullscreen = document.exitFullscreen || document.webkitExitFullscreen;
  function showFullscreenState() {
    const on = fullscreenElement() !== null;
    fullscreenButton.textContent = on ? '全画面を終わる' : '全画面';
    fullscreenButton.setAttribute('aria-pressed', on ? 'true' : 'false');
  }
  if (requestFullscreen) {
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener('click', () => {
      if (fullscreenElement())
        exitFullscreen.call(document);
      else
        requestFullscreen.call(root);
    });
    document.addEventListener('fullscreenchange', showFullscreenState);
    document.addEventListener('webkitfullscreenchange', showFullscreenState);
    showFullscreenState();
  }

  // --- Enlarged -----------------------------------------------------------------------

  const enlargeButton = $('enlarge');
  enlargeButton.addEventListener('click', () => {
    enlarged = !enlarged;
    enlargeButton.setAttribute('aria-pressed', enlarged ? 'true' : 'false');
    fitWindow();
    focusWindow();
  });

  // --- Browser gestures ---------------------------------------------------------------

  // A finger on the window belongs to the figure: no scroll, zoom, swipe back or callout.
  const keepGesture = (event) => {
    if (event.cancelable)
      event.preventDefault();
  };
  stage.addEventListener('touchstart', keepGesture, {passive: false});
  stage.addEventListener('touchmove', keepGesture, {passive: false});
  document.addEventListener('gesturestart', keepGesture, {passive: false});
  document.addEventListener('dblclick', keepGesture, {passive: false});
  stage.addEventListener('contextmenu', keepGesture);
  // A pencil reaches the program as a pen. The touches that some browsers report for it
  // as well would be a second pointer at the same place, so they stop here.
  const stylusOnly = (event) => {
    const changed = Array.from(event.changedTouches);
    if (changed.length && changed.every((touch) => touch.touchType === 'stylus')) {
      event.stopImmediatePropagation();
      if (event.cancelable)
        event.preventDefault();
    }
  };
  for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
    window.addEventListener(type, stylusOnly, {capture: true, passive: false});

  // --- What the program asks of the page ----------------------------------------------

  // The window's canvas, inside the shadow root that Qt gives its screen.
  function windowCanvas() {
    const screen = windowBox.firstElementChild;
    return screen && screen.shadowRoot ? screen.shadowRoot.querySelector('canvas') : null;
  }

  // The window's controls as the page's own elements, which a screen reader reads.
  const controls = window.InscribedControls ? window.InscribedControls(windowBox, () => module) : null;

  function focusWindow() {
    if (controls && controls.focusWindow())
      return;
    const canvas = windowCanvas();
    if (canvas)
      canvas.focus();
  }

  const nameDialog = $('name-dialog');
  const nameField = $('name-field');
  const nameNote = $('name-note');
  const nameStatus = $('name-status');
  const nameWithout = $('name-without');
  let nameAnswered = true;
  // Each press of OK that prints counts; a later one makes an earlier one's wait moot.
  let namePress = 0;
  function answerName(text) {
    if (nameAnswered)
      return;
    nameAnswered = true;
    namePress++;
    if (!text)
      closePrintTab();
    nameField.value = '';
    if (nameDialog.open)
      nameDialog.close();
    focusWindow();
    if (module)
      module.pageTextAnswered(text);
  }

  function nameWaiting(text) {
    nameStatus.textContent = text;
    nameStatus.hidden = !text;
    for (const control of [nameField, $('name-ok'), nameWithout])
      control.disabled = !!text;
  }

  function nameProblem(text, offerWithout) {
    closePrintTab();
    nameWaiting('');
    nameNote.textContent = text;
    nameNote.hidden = false;
    nameWithout.hidden = !offerWithout;
    nameField.focus();
  }

  // A character shown by itself where it can be seen, and by its code where it cannot
  // (a control character, a space of another kind).
  function describeCharacter(character) {
    const code = 'U+' + character.codePointAt(0).toString(16).toUpperCase().padStart(4, '0');
    return /[\p{C}\p{Z}]/u.test(character) ? code : `「${character}」（${code}）`;
  }

  // OK pressed with a name: the printed page's tab is opened now, within the press, so
  // that no browser blocks it, and filled once the PDF is made. The name is printed only
  // when every character of it is in the face and the face is in place; until then the
  // dialog says what it waits for.
  async function printName(text, without) {
    const press = ++namePress;
    nameNote.hidden = true;
    nameWithout.hidden = true;
    openPrintTab();
    try {
      if (!faceCharacters) {
        nameWaiting('名前の文字を確かめています…');
        await loadFaceCharacters();
      }
      if (press !== namePress)
        return;
      const missing = missingCharacters(text);
      if (missing.length && !without) {
        nameProblem(missing.map(describeCharacter).join('、') +
                        ' は、印刷に使う書体にない文字なので印刷できません。' +
                        '名前を直して OK を押すか、その文字を除いて印刷してください。', true);
        return;
      }
      const printed = Array.from(text).filter((c) => !missing.includes(c)).join('');
      if (!printed) {
        nameProblem('名前に印刷できる文字がありません。名前を直して OK を押してください。', false);
        return;
      }
      if (!faceInPlace) {
        nameWaiting('名前を印刷するための書体を読み込んでいます… ' + faceShare() + ' %');
        await loadFace();
      }
      if (press !== namePress)
        return;
      nameWaiting('');
      answerName(printed);
    } catch (error) {
      console.warn(error);
      if (press === namePress)
        nameProblem('名前を印刷するための書体を読み込めませんでした。' +
                        'ネットワークにつながっているか確かめて、もう一度 OK を押してください。',
                    false);
    }
  }

  $('name-form').addEventListener('submit', (event) => {
    const ok = !event.submitter || event.submitter.value !== 'cancel';
    if (!ok || !nameField.value) {
      answerName('');
      return;
    }
    // The dialog stays open until the name can be printed.
    event.preventDefault();
    printName(nameField.value, event.submitter === nameWithout);
  });
  nameField.addEventListener('input', () => {
    nameNote.hidden = true;
    nameWithout.hidden = true;
  });
  // Escape, or the dialog closed any other way, cancels.
  nameDialog.addEventListener('close', () => answerName(''));

  // The tab the printed page goes into, opened within the press of OK.
  let printTab = null;
  function openPrintTab() {
    if (printTab && !printTab.closed)
      return;
    printTab = window.open('', '_blank');
    if (!printTab)
      return;
    try {
      printTab.document.title = '印刷';
      printTab.document.body.textContent = '印刷用の PDF を用意しています…';
    } catch (error) {
      // A browser that gives the page no hold on the new tab's document.
    }
  }
  function closePrintTab() {
    if (printTab && !printTab.closed)
      printTab.close();
    printTab = null;
  }

  // --- The face for names -------------------------------------------------------------

  // Fetched in the background once the figure is up, after the files that the figure
  // needs; a print that comes first waits for it, and says so. One that fails is fetched
  // again at the next press of OK.
  let faceFiles = null;
  let faceCharacters = null;
  let faceInPlace = false;
  let faceArrived = 0;
  let faceCharactersLoading = null;
  let faceLoading = null;

  function faceShare() {
    return faceFiles && faceFiles.size ? Math.min(99, Math.floor(faceArrived * 100 / faceFiles.size))
                                       : 0;
  }

  function loadFaceCharacters() {
    if (!faceCharactersLoading) {
      faceCharactersLoading = (async () => {
        const response = await fetch(faceFiles.characters);
        if (!response.ok)
          throw new Error(faceFiles.characters + ': ' + response.status);
        faceCharacters = await response.json();
      })();
      faceCharactersLoading.catch(() => {
        faceCharactersLoading = null;
      });
    }
    return faceCharactersLoading;
  }

  function loadFace() {
    if (!faceLoading) {
      faceArrived = 0;
      faceLoading = (async () => {
        const bytes = await fetchCounted(faceFiles.name, (count) => {
          faceArrived += count;
          if (!nameStatus.hidden && nameStatus.textContent.startsWith('名前を印刷するための書体'))
            nameStatus.textContent = '名前を印刷するための書体を読み込んでいます… ' + faceShare() + ' %';
        });
        if (!module.pageAddWholeFace(bytes))
          throw new Error(faceFiles.name + ': not a face');
        faceInPlace = true;
        // From here a print needs no wait; measurements read this mark.
        performance.mark('name-face');
      })();
      faceLoading.catch(() => {
        faceLoading = null;
      });
    }
    return faceLoading;
  }

  // The characters of a text that the face lacks, each once.
  function missingCharacters(text) {
    const missing = [];
    for (const character of text) {
      const code = character.codePointAt(0);
      let low = 0;
      let high = faceCharacters.length - 1;
      let found = false;
      while (low <= high && !found) {
        const middle = (low + high) >> 1;
        const [first, last] = faceCharacters[middle];
        if (code < first)
          high = middle - 1;
        else if (code > last)
          low = middle + 1;
        else
          found = true;
      }
      if (!found && !missing.includes(character))
        missing.push(character);
    }
    return missing;
  }

  const messageDialog = $('message-dialog');
  messageDialog.addEventListener('close', focusWindow);

  function showMessage(title, text, link) {
    $('message-title').textContent = title;
    $('message-text').textContent = text;
    const save = $('message-save');
    if (link) {
      save.href = link.url;
      save.download = link.fileName;
    } else {
      save.removeAttribute('href');
    }
    $('message-link').hidden = !link;
    messageDialog.showModal();
  }

  let shownPdf = null;

  // 音: the inscribed angle heard while the figure is dragged.
  const tone = window.InscribedTone ? window.InscribedTone($('tone')) : null;
  // The printed page under an address of its own, which the service worker answers from
  // a cache that outlives this page and its versions: the PDF's tab still loads after
  // this one has reloaded (終了, then start again). Without a service worker in charge,
  // null: the PDF then lives as long as this page.
  const printedCache = 'printed-inscribed-angle';
  const printedKept = 20;
  async function keepPdf(pdf, fileName) {
    if (!workers || !workers.controller || !window.caches)
      return null;
    const url = new URL(`printed/${Date.now()}/${encodeURIComponent(fileName)}`, location.href).href;
    const cache = await caches.open(printedCache);
    await cache.put(url, new Response(pdf, {headers: {'Content-Type': 'application/pdf'}}));
    // The last pages printed on this device stay; older ones go.
    const keys = await cache.keys();
    for (const old of keys.slice(0, Math.max(0, keys.length - printedKept)))
      await cache.delete(old);
    return url;
  }

  const page = {
    figureMoved(degrees, dragging) {
      if (tone)
        tone.moved(degrees, dragging);
    },
    // The window's controls, their changes, and where the window's focus went.
    mirrorControls(rows) {
      if (controls)
        controls.mirror(rows);
    },
    updateControl(index, row) {
      if (controls)
        controls.update(index, row);
    },
    focusControl(index) {
      if (controls)
        controls.focus(index);
    },
    // The name dialog: plain text, typed with any input method; the answer, or the empty
    // text when cancelled, goes back to the program.
    askText(title, prompt) {
      $('name-title').textContent = title;
      $('name-prompt').textContent = prompt;
      nameField.value = '';
      nameNote.hidden = true;
      nameWithout.hidden = true;
      nameWaiting('');
      nameAnswered = false;
      nameDialog.showModal();
      nameField.focus();
    },
    // The printed page: the browser's viewer, with its print button or share sheet, in
    // the tab opened within the press of OK. A blocked tab leaves a link to save the
    // file instead.
    showPdf(bytes, title, fileName) {
      if (shownPdf)
        URL.revokeObjectURL(shownPdf);
      const pdf = new Blob([bytes], {type: 'application/pdf'});
      shownPdf = URL.createObjectURL(pdf);
      const opened = printTab && !printTab.closed ? printTab : null;
      printTab = null;
      if (opened) {
        const blobUrl = shownPdf;
        keepPdf(pdf, fileName).then((kept) => {
          opened.location.href = kept || blobUrl;
        }, (error) => {
          console.warn(error);
          opened.location.href = blobUrl;
        });
      } else {
        showMessage('印刷',
                    '印刷用の PDF を開けませんでした（ポップアップがブロックされた可能性があります）。' +
                        '下のリンクから PDF を保存して、保存したファイルを開いて印刷してください。',
                    {url: shownPdf, fileName});
      }
    },
    // 終了: a page cannot close a tab it did not open, so it says the session has ended.
    ended() {
      windowBox.classList.remove('shown');
      fullscreenButton.hidden = true;
      enlargeButton.hidden = true;
      if (fullscreenElement())
        exitFullscreen.call(document);
      $('tone').hidden = true;
      $('ended').hidden = false;
      $('restart').focus();
    },
  };
  $('restart').addEventListener('click', () => location.reload());

  // --- A new version ------------------------------------------------------------------

  // A new version waits beside the running one until it is asked to take over; the page
  // then loads again, so that every file comes from the one version.
  const workers = 'serviceWorker' in navigator && window.isSecureContext
    ? navigator.serviceWorker : null;
  let takingOver = false;

  function askWaiting(registration, type) {
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (event) => resolve(event.data === true);
      registration.waiting.postMessage({type}, [channel.port2]);
    });
  }

  function loadAgainOnTakeOver() {
    takingOver = true;
    workers.addEventListener('controllerchange', () => location.reload());
  }

  // The files that the page's head asked for, arrived (each has its timing entry): a
  // switch in the middle would break them off, which the browser reports as an error.
  // Some browsers' load event does not wait for them.
  function headFilesArrived() {
    const waiting = new Set(Array.from(document.querySelectorAll('link[rel="preload"]'),
                                       (link) => link.href));
    return new Promise((resolve) => {
      const arrived = () => {
        for (const entry of performance.getEntriesByType('resource'))
          waiting.delete(entry.name);
        return waiting.size === 0;
      };
      if (arrived()) {
        resolve();
        return;
      }
      const observer = new PerformanceObserver(() => {
        if (arrived()) {
          observer.disconnect();
          resolve();
        }
      });
      observer.observe({type: 'resource'});
      // A browser that keeps no timing of them: the switch goes ahead.
      setTimeout(resolve, 10000);
    });
  }

  // Before anything of the program is loaded: a page that is the only one of the old
  // version lets the new one take over and loads again.
  async function switchIfAlone() {
    if (!workers || !workers.controller)
      return false;
    const registration = await workers.getRegistration();
    if (!registration || !registration.waiting)
      return false;
    await headFilesArrived();
    loadAgainOnTakeOver();
    if (await askWaiting(registration, 'take-over-if-alone'))
      return true;
    takingOver = false;
    return false;
  }

  const updateBar = $('update-bar');
  $('update').addEventListener('click', async () => {
    const registration = await workers.getRegistration();
    if (registration && registration.waiting) {
      loadAgainOnTakeOver();
      askWaiting(registration, 'take-over');
    } else {
      // Another page's 更新 has already switched the version.
      location.reload();
    }
  });

  function watchForUpdates(registration) {
    const offer = () => {
      if (registration.waiting && workers.controller)
        updateBar.hidden = false;
    };
    offer();
    registration.addEventListener('updatefound', () => {
      const installing = registration.installing;
      if (installing)
        installing.addEventListener('statechange', offer);
    });
    // Another page of this version pressed 更新: this one goes on, and offers to load
    // the new version. (On a first visit the first worker takes charge: nothing new.)
    const hadWorker = !!workers.controller;
    workers.addEventListener('controllerchange', () => {
      if (!takingOver && hadWorker)
        updateBar.hidden = false;
    });
    // A page open through a whole lesson still hears of a new version.
    const check = () => registration.update().catch(() => {});
    setInterval(check, 30 * 60 * 1000);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible')
        check();
    });
  }

  // --- Loading ------------------------------------------------------------------------

  const progress = $('progress');
  const percent = $('percent');
  function showProgress(done, total) {
    const share = total > 0 ? Math.min(100, Math.floor((done * 100) / total)) : 0;
    progress.value = share;
    percent.textContent = share + ' %';
  }

  // Fetches a file of the version, counting its bytes as they arrive.
  async function fetchCounted(name, counted) {
    const response = await fetch(name);
    if (!response.ok)
      throw new Error(name + ': ' + response.status);
    if (!response.body || !response.body.getReader)
      return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done)
        break;
      parts.push(value);
      length += value.length;
      counted(value.length);
    }
    const whole = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole;
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error(src));
      document.head.appendChild(script);
    });
  }

  async function start() {
    if (location.protocol === 'file:') {
      showProblem(openedFromFile, false);
      return;
    }
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      showProblem(noWebAssembly);
      return;
    }
    try {
      if (await switchIfAlone())
        return;
    } catch (error) {
      console.warn(error);
    }
    let files;
    try {
      const response = await fetch('files.json', {cache: 'no-cache'});
      if (!response.ok)
        throw new Error('files.json: ' + response.status);
      files = await response.json();
    } catch (error) {
      console.warn(error);
      showProblem(loadFailed);
      return;
    }
    const first = files.first;
    const total = first.reduce((sum, file) => sum + file.size, 0);
    let done = 0;
    const counted = (bytes) => {
      done += bytes;
      showProgress(done, total);
    };
    const fetched = {};
    try {
      await Promise.all([
        ...first.map(async (file) => {
          fetched[file.name] = await fetchCounted(file.name, counted);
        }),
        loadScript(program + '.js'),
      ]);
    } catch (error) {
      console.warn(error);
      showProblem(loadFailed);
      return;
    }
    $('loading-text').textContent = '準備しています';
    let compiled;
    try {
      compiled = await WebAssembly.compile(fetched[program + '.wasm']);
    } catch (error) {
      console.warn(error);
      showProblem(noWebAssembly);
      return;
    }
    faceFiles = files.face;
    const fonts = first.filter((file) => file.name.startsWith('fonts/'));
    try {
      module = await window.createQtAppInstance({
        qtContainerElements: [windowBox],
        inscribedPage: page,
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(compiled, imports).then(
              (instance) => receive(instance, compiled), (error) => {
                console.warn(error);
                showProblem(noWebAssembly);
              });
          return {};
        },
        locateFile: (name) => name,
        preRun: [(m) => {
          m.FS.mkdir('/fonts');
          for (const file of fonts)
            m.FS.writeFile('/' + file.name, fetched[file.name]);
        }],
        print: (text) => console.log(text),
        printErr: (text) => console.warn(text),
        onAbort: () => showProblem(stopped),
      });
    } catch (error) {
      console.warn(error);
      showProblem(stopped);
      return;
    }
    $('loading').hidden = true;
    windowBox.classList.add('shown');
    fitWindow();
    if (!controls || !controls.focusFigure())
      focusWindow();
    // The first figure is on the screen at the next frame; measurements read this mark.
    requestAnimationFrame(() => {
      performance.mark('first-figure');
      // The face for names, quietly, now that the figure has what it needs; then the
      // service worker, whose copy of every file is then only checked with the server
      // (a worker that came first would fetch the face a second time at once).
      setTimeout(async () => {
        const face = [loadFaceCharacters(), loadFace()];
        for (const loading of face)
          loading.catch((error) => console.warn(error));
        await Promise.allSettled(face);
        // After one visit the page opens with no network (where the browser keeps workers).
        if (workers)
          workers.register('sw.js').then(watchForUpdates, (error) => console.warn(error));
      });
    });
    document.dispatchEvent(new Event('inscribed-angle-started'));
  }

  window.addEventListener('error', () => showProblem(stopped));
  start();
})();
