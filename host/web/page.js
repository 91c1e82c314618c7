'use strict';
// The page around the suite: the program list, the picture on the canvas, the
// keyboard, and the test settings in the address:
//   ?run=NAME      start NAME at once
//   &clock=S       the clock reads S seconds since midnight
//   &keys=SCRIPT   a key script, fed as the headless runner feeds it (the
//                  page's own keys are then not taken)
//   &idle=N        empty polls allowed once the script is used up (default 1000)
// Module.suitePage is what the machine's host (web_host.cpp) calls.

(() => {
  const programs = [
    { name: 'rove', about: 'a walk through a random 61 × 61 maze, with a command line' },
  ];

  const width = 320, height = 200;
  // The picture is shown at the 4 : 3 of the period display.
  const aspectWidth = 4, aspectHeight = 3;
  // Beyond this many key events waiting, more are dropped (the machine's own
  // queue holds 15).
  const pageQueueSize = 64;

  const params = new URLSearchParams(location.search);
  const settings = {
    run: params.get('run'),
    clock: params.has('clock') ? Number(params.get('clock')) : NaN,
    keys: params.has('keys') ? params.get('keys') : null,
    idle: params.has('idle') ? Number.parseInt(params.get('idle'), 10) : 1000,
  };

  const $ = (id) => document.getElementById(id);
  const listEl = $('list'), screenEl = $('screen'), view = $('view'), terminal = $('terminal'), statusEl = $('status');
  const viewCtx = view.getContext('2d');

  // The 320 × 200 picture as the machine gave it, one RGBA image updated in place.
  const stage = document.createElement('canvas');
  stage.width = width;
  stage.height = height;
  const stageCtx = stage.getContext('2d');
  const image = stageCtx.createImageData(width, height);
  // The picture scaled up by whole numbers, nearest pixel: every row and every
  // column equally tall and wide before the smoothing to the final size.
  const enlarged = document.createElement('canvas');
  const enlargedCtx = enlarged.getContext('2d');

  const page = {
    state: 'loading',         // loading, list, running, ended
    lastEnd: '',              // the end line of the last run
    shots: {},                // shot:NAME of a key script: RGBA bytes
    quietPolls: 0,            // polls that found every typed key taken and the picture shown
    pictures: 0,              // presentations so far
    timings: {},              // ms since navigation: ready, firstPicture
    keyQueue: [],
    keyWaiters: [],
    hasPicture: false,

    showPicture(rgba) {
      image.data.set(rgba);
      stageCtx.putImageData(image, 0, 0);
      this.hasPicture = true;
      if (++this.pictures === 1) this.timings.firstPicture = performance.now();
      draw();
    },
    screenModeSet() {
      terminal.hidden = true;
      view.hidden = false;
    },
    shot(name, rgba) { this.shots[name] = rgba; },
    keyWanted(shown) {
      if (shown && this.keyQueue.length === 0) ++this.quietPolls;
    },
    takeKeyEvent() { return this.keyQueue.shift(); },
    nextKeyEvent() {
      if (this.keyQueue.length > 0) return Promise.resolve(this.keyQueue.shift());
      return new Promise((resolve) => this.keyWaiters.push(resolve));
    },

    // For the tests: the shown picture (RGBA) or a shot, in base64.
    picture() { return base64(stageCtx.getImageData(0, 0, width, height).data); },
    shotPicture(name) { return this.shots[name] ? base64(this.shots[name]) : null; },
  };

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  // The largest 4 : 3 rectangle that fits, in the display's own pixels.
  function draw() {
    if (!page.hasPicture || screenEl.hidden) return;
    const ratio = window.devicePixelRatio || 1;
    const roomWidth = Math.max(1, Math.floor(screenEl.clientWidth * ratio));
    const roomHeight = Math.max(1, Math.floor(screenEl.clientHeight * ratio));
    let w = roomWidth, h = Math.floor(roomWidth * aspectHeight / aspectWidth);
    if (h > roomHeight) {
      h = roomHeight;
      w = Math.floor(roomHeight * aspectWidth / aspectHeight);
    }
    w = Math.max(1, w);
    h = Math.max(1, h);
    const across = Math.ceil(w / width), down = Math.ceil(h / height);
    if (enlarged.width !== across * width || enlarged.height !== down * height) {
      enlarged.width = across * width;
      enlarged.height = down * height;
    }
    enlargedCtx.imageSmoothingEnabled = false;
    enlargedCtx.drawImage(stage, 0, 0, enlarged.width, enlarged.height);
    if (view.width !== w || view.height !== h) {
      view.width = w;
      view.height = h;
      view.style.width = `${w / ratio}px`;
      view.style.height = `${h / ratio}px`;
    }
    // Placed on whole device pixels, so that the browser draws it as it is.
    view.style.left = `${Math.floor((roomWidth - w) / 2) / ratio}px`;
    view.style.top = `${Math.floor((roomHeight - h) / 2) / ratio}px`;
    viewCtx.imageSmoothingEnabled = true;
    viewCtx.imageSmoothingQuality = 'high';
    viewCtx.drawImage(enlarged, 0, 0, w, h);
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else screenEl.requestFullscreen().catch(() => {});
  }

  // While a program runs every key is its own: nothing reaches the page or the
  // browser (F1 help, Backspace back, arrows scrolling), except what Ctrl or the
  // Meta key make of it and F11/F12, so that the browser's shortcuts still work.
  function onKeyDown(e) {
    if (page.state !== 'running') return;
    if (e.altKey && !e.ctrlKey && e.code === 'Enter') {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (!e.ctrlKey && !e.metaKey && e.code !== 'F11' && e.code !== 'F12') e.preventDefault();
    if (e.isComposing) return;
    const event = { code: e.code, key: e.key, ctrl: e.ctrlKey, alt: e.altKey, repeat: e.repeat };
    const waiter = page.keyWaiters.shift();
    if (waiter) waiter(event);
    else if (page.keyQueue.length < pageQueueSize) page.keyQueue.push(event);
  }

  function onKeyUp(e) {
    if (page.state === 'running' && !e.ctrlKey && !e.metaKey) e.preventDefault();
  }

  function showList() {
    page.state = 'list';
    screenEl.hidden = true;
    listEl.hidden = false;
    document.title = 'fief · limner · rove';
    const first = listEl.querySelector('button');
    if (first) first.focus();
  }

  function showScreen(name) {
    listEl.hidden = true;
    screenEl.hidden = false;
    view.hidden = true;
    terminal.hidden = false;
    terminal.textContent = '';
    statusEl.textContent = '';
    page.hasPicture = false;
    document.title = name;
    if (document.activeElement) document.activeElement.blur();
  }

  // Lines the program writes (its reports) go to the text panel, the text
  // display the program started from.
  function writeLine(text) {
    terminal.textContent += `${text}\n`;
    console.log(text);
  }

  async function run(name) {
    if (page.state === 'running') return;
    page.state = 'running';
    page.keyQueue.length = 0;
    page.shots = {};
    showScreen(name);
    const folder = `/run/${name}`;
    Module.FS.mkdirTree(folder);
    Module.FS.chdir(folder);
    let end;
    try {
      end = await Module.ccall('suite_run', 'string', ['string', 'number', 'string', 'number'],
        [name, settings.clock, settings.keys, settings.idle], { async: true });
    } catch (error) {
      end = `refused: the page failed (${error})`;
    }
    page.lastEnd = end;
    // A scripted run, or one that could not start, keeps its picture and its
    // end line on the page; any key or a click then returns to the list.
    if (settings.keys !== null || end.startsWith('refused')) {
      page.state = 'ended';
      statusEl.textContent = end;
      if (end.startsWith('refused')) writeLine(end);
      const back = () => {
        window.removeEventListener('keydown', back);
        screenEl.removeEventListener('click', back);
        showList();
      };
      window.addEventListener('keydown', back);
      screenEl.addEventListener('click', back);
      return;
    }
    showList();
  }

  function buildList() {
    const list = $('programs');
    for (const p of programs) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = p.name;
      button.addEventListener('click', () => run(p.name));
      item.append(button, p.about);
      list.append(item);
    }
  }

  window.addEventListener('keydown', onKeyDown, { capture: true });
  window.addEventListener('keyup', onKeyUp, { capture: true });
  window.addEventListener('resize', draw);
  document.addEventListener('fullscreenchange', draw);
  $('fullscreen').addEventListener('click', (e) => {
    e.currentTarget.blur();  // keys typed next are the program's, not the button's
    toggleFullscreen();
  });
  window.suitePage = page;

  window.Module = {
    suitePage: page,
    print: writeLine,
    printErr: writeLine,
    onAbort(what) {
      $('loading').textContent = `The page could not start: ${what}`;
    },
    onRuntimeInitialized() {
      page.timings.ready = performance.now();
      $('loading').hidden = true;
      buildList();
      if (settings.run) run(settings.run);
      else showList();
    },
  };
  listEl.hidden = false;
})();
