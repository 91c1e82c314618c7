'use strict';
// The page around the suite: the program list, the picture on the canvas, the
// keyboard, the programs' files (fief's demo world or one the person opens,
// limner's set kept in the browser's storage), and the test settings in the
// address:
//   ?run=NAME      start NAME at once
//   ?world=ADDRESS play the world at ADDRESS in fief (world_link.js): a zip,
//                  or a folder holding the five built files
//   &clock=S       the clock reads S seconds since midnight
//   &keys=SCRIPT   a key script, fed as the headless runner feeds it (the
//                  page's own keys are then not taken)
//   &idle=N        empty polls allowed once the script is used up (default 1000)
//   &quiet         count the polls that find every typed key taken and the
//                  picture shown (suitePage.quietPolls, for the tests: each
//                  poll then compares the whole picture)
// Module.suitePage is what the machine's host (web_host.cpp) calls.

(() => {
  // Each program's launch description (programs.js, made from its
  // launch.txt): its line in the list, its files by the names it opens (in
  // any case, as on the disk), what it starts on (`page`: files of the site,
  // or files kept in the browser's storage, beginning with a set from the
  // site) and what the page offers for it (`offer`: open the person's own
  // files, or upload and download the stored ones).
  const programs = window.suitePrograms;
  const programNamed = (name) => programs.find((p) => p.name === name);
  // The folders of the runs in the module's file system: the site's files
  // (fetched at the first run), the person's own files, and a stored set,
  // mounted on the browser's own storage so that it outlives the page.
  const siteFolder = (p) => `/${p.site}`, openedFolder = (p) => `/opened/${p.name}`, storedFolder = (p) => `/${p.name}`;
  // fief's folder for the world of the page's link (?world=).
  const linkedFolder = '/linked/fief';
  const stored = programs.filter((p) => p.page === 'stored');
  // mason's worlds, several kept by name (world_shelf.js), made once the module runs.
  const shelved = programs.filter((p) => p.page === 'shelf');
  let worlds = null;

  const width = 320, height = 200;
  // The picture is shown at the 4 : 3 of the period display.
  const aspectWidth = 4, aspectHeight = 3;
  // Beyond this many key events waiting, more are dropped (the machine's own
  // queue holds 15).
  const pageQueueSize = 64;

  const params = new URLSearchParams(location.search);
  const settings = {
    run: params.get('run'),
    world: params.get('world'),
    clock: params.has('clock') ? Number(params.get('clock')) : NaN,
    keys: params.has('keys') ? params.get('keys') : null,
    idle: params.has('idle') ? Number.parseInt(params.get('idle'), 10) : 1000,
    quiet: params.has('quiet'),
  };

  const $ = (id) => document.getElementById(id);
  const listEl = $('list'), screenEl = $('screen'), view = $('view'), terminal = $('terminal'), statusEl = $('status');
  const bar = $('bar');
  // Opaque, and drawn without waiting for the page's next frame where the
  // browser can: measured, each presentation then costs the browser about a
  // third less.
  const viewCtx = view.getContext('2d', { alpha: false, desynchronized: true });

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
    stores: 0,                // writes of limner's set to the browser's storage
    shots: {},                // shot:NAME of a key script: RGBA bytes
    quietPolls: 0,            // polls that found every typed key taken and the picture shown
    pictures: 0,              // presentations so far
    timings: {},              // ms since navigation: ready, firstPicture
    keyQueue: [],
    keyWaiters: [],
    hasPicture: false,
    squarePixels: false,      // the view Ctrl+Alt+A chose for this run
    program: '',              // the program of the last run
    folder: undefined,        // the folder it was given to run in, if any
    unsaved: false,           // a program on a stored set (limner) took keys since it last saved, or
                              // one that says so itself (mason) holds unsaved changes

    countsQuietPolls: settings.quiet,
    wake: null,               // ends the machine's sleep early: a key came

    // The rectangles [x, y, w, h] of the picture `rgba` changed.
    showPicture(rgba, rects) {
      for (const [x, y, w, h] of rects) {
        for (let row = y; row < y + h; ++row) {
          const from = 4 * (row * width + x);
          image.data.set(rgba.subarray(from, from + 4 * w), from);
        }
        stageCtx.putImageData(image, 0, 0, x, y, w, h);
      }
      if (++this.pictures === 1) this.timings.firstPicture = performance.now();
      if (this.hasPicture) {
        drawRects(rects);
      } else {
        this.hasPicture = true;
        draw();
      }
    },
    // The machine's sleep: 1 when a key event ended it early, else 0. A pad
    // sends no events: while one is connected the machine looks at it every
    // display frame.
    sleep(ms) {
      if (this.readPad()) ms = Math.min(ms, 16);
      return new Promise((resolve) => {
        const timer = setTimeout(() => {
          this.wake = null;
          resolve(0);
        }, ms);
        this.wake = () => {
          clearTimeout(timer);
          this.wake = null;
          resolve(1);
        };
      });
    },
    screenModeSet() {
      terminal.hidden = true;
      view.hidden = false;
    },
    shot(name, rgba) { this.shots[name] = rgba; },
    // Ctrl+Alt+R: the mark while a recording is made, and the recording as a download.
    recordings: {},           // for the tests: the recordings offered, by name
    recording(on) { document.body.classList.toggle('recording', on); },
    offerRecording(name, text) {
      this.recordings[name] = text;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    },
    // The first connected pad of the standard layout: its pressed buttons as
    // bits by index, the left stick scaled to -32767 … 32767; null without one.
    readPad() {
      const pads = navigator.getGamepads ? navigator.getGamepads() : [];
      for (const pad of pads) {
        if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
        let buttons = 0;
        pad.buttons.forEach((b, i) => { if (b.pressed && i < 32) buttons |= 1 << i; });
        const axis = (i) => Math.round(Math.max(-1, Math.min(1, pad.axes[i] || 0)) * 32767);
        return { buttons: buttons >>> 0, x: axis(0), y: axis(1) };
      }
      return null;
    },
    // The mouse over the picture, for a program that reads the pointer: the
    // event's point and the picture's rectangle, both in device pixels of
    // the page's viewport, mapped to picture pixels by the machine's host.
    pointerQueue: [],
    takePointerEvent() { return this.pointerQueue.shift(); },
    keyWanted(shown) {
      if (shown && this.keyQueue.length === 0) ++this.quietPolls;
    },
    // The program holds changes it has not saved (mason tells; limner's are its keys).
    unsavedWork(on) { this.unsaved = on; },
    takeKeyEvent() {
      const e = this.keyQueue.shift();
      if (e && programNamed(this.program)?.page === 'stored') this.unsaved = true;
      return e;
    },
    // The report's key wait without a picture: keys typed before its prompt
    // do not answer it, as in the machine's own queue.
    nextKeyEvent() {
      this.keyQueue.length = 0;
      return new Promise((resolve) => this.keyWaiters.push(resolve));
    },

    // For the tests: the view's pixels, and the view drawn whole anew.
    view() { return base64(viewCtx.getImageData(0, 0, view.width, view.height).data); },
    redraw() { draw(); },
    // For the tests: the shown picture (RGBA) or a shot, in base64.
    picture() { return base64(stageCtx.getImageData(0, 0, width, height).data); },
    shotPicture(name) { return this.shots[name] ? base64(this.shots[name]) : null; },
  };

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  // The largest 4 : 3 rectangle that fits, in the display's own pixels; or,
  // in the square-pixel view, the picture enlarged by the largest whole
  // number that fits (the 4 : 3 of the picture's own pixels when none does).
  function place(roomWidth, roomHeight) {
    const scale = Math.min(Math.floor(roomWidth / width), Math.floor(roomHeight / height));
    if (page.squarePixels && scale >= 1) return [scale * width, scale * height];
    const [aw, ah] = page.squarePixels ? [width, height] : [aspectWidth, aspectHeight];
    let w = roomWidth, h = Math.floor(roomWidth * ah / aw);
    if (h > roomHeight) {
      h = roomHeight;
      w = Math.floor(roomHeight * aw / ah);
    }
    return [Math.max(1, w), Math.max(1, h)];
  }

  // The whole picture, placed for the window as it is now.
  function draw() {
    if (!page.hasPicture || screenEl.hidden) return;
    const ratio = window.devicePixelRatio || 1;
    const roomWidth = Math.max(1, Math.floor(screenEl.clientWidth * ratio));
    const roomHeight = Math.max(1, Math.floor(screenEl.clientHeight * ratio));
    const [w, h] = place(roomWidth, roomHeight);
    const across = Math.ceil(w / width), down = Math.ceil(h / height);
    if (enlarged.width !== across * width || enlarged.height !== down * height) {
      enlarged.width = across * width;
      enlarged.height = down * height;
    }
    if (view.width !== w || view.height !== h) {
      view.width = w;
      view.height = h;
      view.style.width = `${w / ratio}px`;
      view.style.height = `${h / ratio}px`;
    }
    // Placed on whole device pixels, so that the browser draws it as it is.
    const left = Math.floor((roomWidth - w) / 2), top = Math.floor((roomHeight - h) / 2);
    view.style.left = `${left / ratio}px`;
    view.style.top = `${top / ratio}px`;
    placeBar((roomWidth - left - w) / ratio, (roomHeight - top - h) / ratio);
    drawRects([[0, 0, width, height]]);
  }

  // Rectangles [x, y, w, h] of the picture (in its own pixels) onto the view
  // as draw() placed it: enlarged by whole numbers, nearest pixel, then
  // smoothed to the view's size. The smoothing is the whole picture's,
  // clipped to the rectangles' pixels of the view and the one beyond each
  // edge (whose smoothing reads the rectangle's edge): they come out as a
  // whole drawing makes them, and only they cost the drawing. One drawing
  // for all of them: each drawing from the enlarged picture changed since
  // the last costs the browser a copy of it.
  function drawRects(rects) {
    if (screenEl.hidden) return;
    const ax = enlarged.width / width, ay = enlarged.height / height;
    enlargedCtx.imageSmoothingEnabled = false;
    for (const [x, y, w, h] of rects) enlargedCtx.drawImage(stage, x, y, w, h, x * ax, y * ay, w * ax, h * ay);
    const kx = view.width / width, ky = view.height / height;
    viewCtx.save();
    viewCtx.beginPath();
    for (const [x, y, w, h] of rects) {
      const left = Math.floor(x * kx) - 1, top = Math.floor(y * ky) - 1;
      viewCtx.rect(left, top, Math.ceil((x + w) * kx) + 1 - left, Math.ceil((y + h) * ky) + 1 - top);
    }
    viewCtx.clip();
    viewCtx.imageSmoothingEnabled = true;
    viewCtx.imageSmoothingQuality = 'low';
    viewCtx.drawImage(enlarged, 0, 0, view.width, view.height);
    viewCtx.restore();
  }

  // The bar in the corner, in the side bar right of the picture or below it
  // where it fits (side, below: their width and height in CSS pixels), else
  // over the picture, shown only while the pointer moves.
  const barMargin = 4;
  function placeBar(side, below) {
    bar.classList.remove('over');
    bar.style.right = bar.style.bottom = `${barMargin}px`;
    const fitsSide = side >= bar.offsetWidth + 2 * barMargin, fitsBelow = below >= bar.offsetHeight + 2 * barMargin;
    if (fitsSide) bar.style.right = `${Math.max(barMargin, (side - bar.offsetWidth) / 2)}px`;
    else if (!fitsBelow) bar.classList.add('over');
  }

  let pointerTimer = 0;
  function onPointerMove() {
    screenEl.classList.add('pointer');
    clearTimeout(pointerTimer);
    pointerTimer = setTimeout(() => screenEl.classList.remove('pointer'), 3000);
  }

  // In fullscreen, Escape is the program's where the browser lets the page
  // have it (a held Escape then leaves fullscreen); elsewhere the browser
  // keeps it, and the page says which.
  const escapeLock = navigator.keyboard && typeof navigator.keyboard.lock === 'function';
  function onFullscreenChange() {
    if (escapeLock) {
      if (document.fullscreenElement) navigator.keyboard.lock(['Escape']).catch(() => {});
      else navigator.keyboard.unlock();
    }
    draw();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else screenEl.requestFullscreen().catch(() => {});
  }

  // The browser's own shortcuts, which stay its own while a program runs:
  // what the Meta key makes, F11 and F12, Alt+F4, reloading, tabs and windows,
  // the address bar, the developer tools and the zoom.
  const reservedWithCtrl = new Set(['KeyR', 'KeyW', 'KeyT', 'KeyN', 'KeyQ', 'KeyL', 'Tab', 'PageUp', 'PageDown',
    'Equal', 'Minus', 'NumpadAdd', 'NumpadSubtract', 'F5',
    ...[...'0123456789'].map((d) => `Digit${d}`)]);
  const reservedWithCtrlShift = new Set(['KeyI', 'KeyJ', 'KeyC', 'Delete']);
  function reserved(e) {
    if (e.metaKey || e.code === 'F11' || e.code === 'F12' || (e.altKey && e.code === 'F4')) return true;
    return e.ctrlKey && !e.altKey && (reservedWithCtrl.has(e.code) || (e.shiftKey && reservedWithCtrlShift.has(e.code)));
  }

  // While a program runs every other key is its own alone: nothing of it
  // reaches the page or the browser (F1 help, Backspace back, arrows
  // scrolling, Ctrl+A selecting the page, Ctrl+S saving it).
  function onKeyDown(e) {
    if (page.state !== 'running' || reserved(e)) return;
    if (e.altKey && !e.ctrlKey && e.code === 'Enter') {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    // As in the window: 4 : 3, or square pixels, for the rest of the run.
    if (e.altKey && e.ctrlKey && e.code === 'KeyA') {
      e.preventDefault();
      if (!e.repeat) {
        page.squarePixels = !page.squarePixels;
        draw();
      }
      return;
    }
    e.preventDefault();
    if (e.isComposing) return;
    const event = { code: e.code, key: e.key, ctrl: e.ctrlKey, alt: e.altKey, repeat: e.repeat };
    const waiter = page.keyWaiters.shift();
    if (waiter) waiter(event);
    else if (page.keyQueue.length < pageQueueSize) page.keyQueue.push(event);
    if (page.wake) page.wake();
  }

  // kind: 0 move, 1 press, 2 release; button 1 the main one, 2 the other.
  // Waiting moves merge, as in the machine's own queue.
  function onMouse(e, kind) {
    if (page.state !== 'running' || !page.hasPicture || view.hidden) return;
    const button = kind === 0 ? 0 : e.button === 0 ? 1 : e.button === 2 ? 2 : 0;
    if (kind !== 0 && button === 0) return;
    if (kind === 1 && e.target.closest('button')) return;  // the bar's own buttons
    const ratio = window.devicePixelRatio || 1, r = view.getBoundingClientRect();
    const event = {
      kind, button, x: e.clientX * ratio, y: e.clientY * ratio,
      rect: [Math.round(r.left * ratio), Math.round(r.top * ratio), view.width, view.height],
    };
    const queue = page.pointerQueue, last = queue[queue.length - 1];
    if (kind === 0 && last && last.kind === 0) queue[queue.length - 1] = event;
    else if (queue.length < pageQueueSize) queue.push(event);
    if (page.wake) page.wake();
  }

  function onKeyUp(e) {
    if (page.state === 'running' && !reserved(e)) e.preventDefault();
  }

  // The list again, out of fullscreen, with the last program's button
  // focused: Enter starts it again, Tab moves on.
  function showList() {
    page.state = 'list';
    page.unsaved = false;
    const focus = () => {
      const buttons = [...listEl.querySelectorAll('#programs li > button')];
      const button = (page.folder === linkedFolder && $('play-linked'))
        || buttons.find((b) => b.textContent === page.program) || buttons[0];
      if (button) button.focus();
    };
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {}).then(focus);
    screenEl.hidden = true;
    listEl.hidden = false;
    document.title = programs.map((p) => p.name).join(' · ');
    focus();
  }

  function showScreen(name) {
    listEl.hidden = true;
    screenEl.hidden = false;
    view.hidden = true;
    terminal.hidden = false;
    terminal.textContent = '';
    statusEl.textContent = '';
    bar.classList.remove('told');
    page.hasPicture = false;
    page.squarePixels = false;
    document.title = name;
    if (document.activeElement) document.activeElement.blur();
  }

  // Lines the program writes (its reports) go to the text panel, the text
  // display the program started from.
  function writeLine(text) {
    terminal.textContent += `${text}\n`;
    console.log(text);
  }
  page.writeText = (text) => {
    terminal.textContent += text;
    console.log(text);
  };

  // Runs `name` in `folder`; without one, on what its description starts it on
  // (fief the demo world, limner the stored set), else in an empty folder of its own.
  async function run(name, folder) {
    if (page.state === 'running') return;
    page.state = 'running';
    page.program = name;
    page.folder = folder;  // the one given, if any
    page.unsaved = false;
    page.keyQueue.length = 0;
    page.shots = {};
    showScreen(name);
    let end;
    try {
      const p = programNamed(name);
      if (!folder) {
        folder = p?.page === 'site' ? await siteFiles(p) : p?.page === 'stored' ? await storedSet(p)
          : p?.page === 'shelf' ? worldShelf().chosenFolder() : `/run/${name}`;
      }
      Module.FS.mkdirTree(folder);
      Module.FS.chdir(folder);
      end = await Module.ccall('suite_run', 'string', ['string', 'number', 'string', 'number'],
        [name, settings.clock, settings.keys, settings.idle], { async: true });
    } catch (error) {
      end = `refused: the page failed (${error})`;
    }
    page.lastEnd = end;
    if (['stored', 'shelf'].includes(programNamed(name)?.page) || folder?.startsWith(`${worlds?.root}/`)) {
      await store.persistNow();
      worlds?.refresh();
    }
    // A scripted run, or one that could not start, keeps its picture and its
    // end line on the page; any key or a click then returns to the list.
    if (settings.keys !== null || end.startsWith('refused')) {
      page.state = 'ended';
      statusEl.textContent = end;
      bar.classList.add('told');
      draw();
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

  // The keys a newcomer needs first, under each program on the list.
  const essentialKeys = {
    fief: 'Cursor keys walk, 8 2 4 6 fire, P pauses, Escape leaves.',
    limner: 'Cursor keys and space plot; + stores the frame and moves on; F1 saves the set in this browser; '
      + 'Escape stops without saving.',
    rove: 'Cursor keys walk, letters type a command, Escape leaves.',
    mason: 'Cursor keys move, digits choose a pen, space plots (or click and drag), F1 lists the keys, F2 saves '
      + 'in this browser, F5 plays the world and comes back, Escape leaves (asking first when unsaved).',
  };

  function buildList() {
    const list = $('programs');
    for (const p of programs) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = p.name;
      button.addEventListener('click', () => run(p.name));
      item.append(button, p.about);
      if (essentialKeys[p.name]) {
        const keys = document.createElement('div');
        keys.className = 'keys';
        keys.textContent = essentialKeys[p.name];
        item.append(keys);
      }
      if (p.offer === 'open') item.append(opener(p));
      if (p.offer === 'upload') item.append(shelf(p));
      if (p.page === 'shelf') {
        item.append(worldShelf().element);
        worldShelf().refresh();
      }
      list.append(item);
    }
  }

  // --- files ----------------------------------------------------------------

  function say(text) {
    $('notice').textContent = text;
    if (text) console.log(text);
  }

  // The name in `folder` that matches `name` in any case, or null.
  function findFile(folder, name) {
    if (!Module.FS.analyzePath(folder).exists) return null;
    const found = Module.FS.readdir(folder).find((n) => n.toUpperCase() === name.toUpperCase());
    return found ? `${folder}/${found}` : null;
  }

  // Writes `bytes` as `folder/name`, replacing the file of that name in any case.
  function putFile(folder, name, bytes) {
    Module.FS.mkdirTree(folder);
    const old = findFile(folder, name);
    if (old && old !== `${folder}/${name}`) Module.FS.unlink(old);
    Module.FS.writeFile(`${folder}/${name}`, bytes);
  }

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  // The files packaged with the page (fief's demo world), fetched at the first run.
  async function siteFiles(p) {
    const folder = siteFolder(p);
    if (!findFile(folder, p.files[p.files.length - 1])) {
      const files = await Promise.all(p.files.map((name) => fetchBytes(`${p.site}/${name}`)));
      p.files.forEach((name, i) => putFile(folder, name, files[i]));
    }
    return folder;
  }

  // Picked or dropped files sorted by the names a program opens; null with a
  // notice when one of them is not among `names`, or one of `names` is missing
  // and `all` are wanted.
  function sortFiles(fileList, names, what, all) {
    const byName = new Map();
    for (const file of fileList) {
      const name = file.name.toUpperCase();
      if (!names.includes(name)) {
        say(`${file.name} is not one of ${what}'s files (${names.join(', ')}); nothing was opened.`);
        return null;
      }
      byName.set(name, file);
    }
    const missing = names.filter((n) => !byName.has(n));
    if (byName.size === 0 || (all && missing.length > 0)) {
      say(`${what} needs ${all ? 'all of ' : ''}${names.join(', ')}; missing: ${missing.join(', ')}. Nothing was opened.`);
      return null;
    }
    return byName;
  }

  // Files of the person's own (a fief world): all of them, read whole before the program starts.
  async function openFiles(p, fileList) {
    const files = sortFiles(fileList, p.files, p.noun, true);
    if (!files) return;
    const bytes = await Promise.all(p.files.map(async (n) => new Uint8Array(await files.get(n).arrayBuffer())));
    const folder = openedFolder(p);
    if (Module.FS.analyzePath(folder).exists)
      for (const n of Module.FS.readdir(folder)) if (n !== '.' && n !== '..') Module.FS.unlink(`${folder}/${n}`);
    p.files.forEach((name, i) => putFile(folder, name, bytes[i]));
    say('');
    run(p.name, folder);
  }

  // ?world=: fief on the world the link names, and above the list a button
  // that plays it again (fief's own button plays the demo); for a world that
  // cannot be loaded, the reason there instead.
  async function playLinkedWorld(address) {
    const fief = programNamed('fief'), told = $('world-link');
    told.hidden = false;
    told.textContent = `Loading the world at ${address}…`;
    let files;
    try {
      files = await worldLink.load(address);
    } catch (error) {
      told.classList.add('failed');
      told.textContent = `The world of this page's link cannot be played: ${error.message}`;
      console.log(told.textContent);
      showList();
      return;
    }
    const folder = linkedFolder;
    for (const name of fief.files) putFile(folder, name, files[name]);
    const again = document.createElement('button');
    again.type = 'button';
    again.id = 'play-linked';
    again.textContent = 'play it again';
    again.addEventListener('click', () => run(fief.name, folder));
    told.textContent = `This page's link plays the world at ${address} in fief: `;
    told.append(again);
    run(fief.name, folder);
  }

  function opener(p) {
    const label = document.createElement('label');
    label.textContent = `Open ${p.noun} (its files ${p.files.join(', ')} together, or drop them on this page): `;
    const input = document.createElement('input');
    input.type = 'file';
    input.multiple = true;
    input.id = `${p.name}-files`;
    input.addEventListener('change', () => {
      const files = [...input.files];
      input.value = '';
      openFiles(p, files);
    });
    label.append(input);
    return label;
  }

  // The stored sets (limner's) in the browser's storage (IndexedDB through the
  // module's IDBFS), one folder a program. The module's file system holds the set while the page is open;
  // the storage takes it whole at every fsync of a save (the module's fsync
  // there is a sync of the mount) and again after every file closed or
  // renamed in the folder. A save that the storage refuses loses nothing: the set in the
  // page still has it (the downloads offer it), and the storage keeps the
  // last set it took whole.
  const store = {
    ready: false,
    pending: null,
    failure: '',
    async mount() {
      const folders = [...stored.map(storedFolder), ...(shelved.length > 0 ? [worldShelf().root] : [])];
      for (const folder of folders) {
        Module.FS.mkdirTree(folder);
        Module.FS.mount(Module.IDBFS, {}, folder);
      }
      await this.sync(true);
      // A save cut short (the page closed between writing and renaming) left
      // its temporary file (limner's .NAME.tmp, mason's .NAME.save-XXXXXXXX);
      // the file it was to replace is whole.
      const dropTemporaries = (folder) => {
        for (const name of Module.FS.readdir(folder)) {
          const path = `${folder}/${name}`;
          if (/^\..*(\.tmp|\.save-[0-9a-f]{8})$/.test(name)) Module.FS.unlink(path);
          else if (name !== '.' && name !== '..' && Module.FS.isDir(Module.FS.stat(path).mode)) dropTemporaries(path);
        }
      };
      folders.forEach(dropTemporaries);
      this.ready = true;
      // Written through at each file the programs close or rename there.
      const fs = Module.FS, close = fs.close, rename = fs.rename;
      // The programs name their files relative to the folder they run in.
      const inStore = (path) => {
        const absolute = path.startsWith('/') ? path : `${fs.cwd()}/${path}`;
        return folders.some((folder) => absolute.startsWith(`${folder}/`));
      };
      fs.close = (stream) => {
        const path = stream.path;
        close(stream);
        if (path && inStore(path)) this.persistSoon();
      };
      fs.rename = (from, to) => {
        rename(from, to);
        if (inStore(String(to))) {
          // a stored set's saves (limner's) end in a rename
          if (programNamed(page.program)?.page === 'stored') page.unsaved = false;
          this.persistSoon();
        }
      };
    },
    sync(populate) {
      return new Promise((resolve, reject) => Module.FS.syncfs(populate, (error) => (error ? reject(error) : resolve())));
    },
    persistSoon() {
      if (!this.pending) this.pending = new Promise((resolve) => setTimeout(resolve, 0)).then(() => this.persist());
    },
    async persist() {
      this.pending = null;
      try {
        await this.sync(false);
        this.failure = '';
        ++page.stores;
      } catch (error) {
        this.failure = `The browser did not store ${[...stored, ...shelved].map((p) => `${p.name}'s`).join(' or ')} files (${error}): `
          + 'it keeps the last ones it took; the new ones are still in this page: download them to keep them.';
        say(this.failure);
        if (page.state === 'running') statusEl.textContent = this.failure;
      }
    },
    async persistNow() {
      if (!this.ready) return;
      if (this.pending) await this.pending;
      await this.persist();
    },
  };

  // mason's shelf of worlds, made at its first use (the module's file system is there by then).
  function worldShelf() {
    worlds ??= window.suiteWorldShelf({
      fs: Module.FS,
      say,
      run,
      persist: () => store.persistNow(),
      kept: () => store.ready && !store.failure,
      offer: offerDownload,
    });
    page.worlds = worlds;  // for the tests: worlds.done
    return worlds;
  }

  // The stored set, or the site's starter set when the browser keeps none of its files.
  async function storedSet(p) {
    if (!store.ready) throw new Error(`the browser's storage for ${p.name} is not available`);
    const folder = storedFolder(p);
    if (!p.files.some((n) => findFile(folder, n))) {
      const files = await Promise.all(p.files.map((n) => fetchBytes(`${p.site}/${n}`)));
      p.files.forEach((name, i) => putFile(folder, name, files[i]));
      await store.persistNow();
    }
    return folder;
  }

  function download(p, name) {
    const path = store.ready && findFile(storedFolder(p), name);
    if (!path) {
      say(`There is no ${name} yet: ${p.name} makes its files at its first start.`);
      return;
    }
    offerDownload(name, Module.FS.readFile(path));
  }

  // `bytes` as a download of the file `name`.
  function offerDownload(name, bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // Files of a stored set (limner's) from the person's disk: any of them,
  // replacing the stored ones of the same names.
  async function upload(p, fileList) {
    const files = sortFiles(fileList, p.files, p.name, false);
    if (!files) return;
    if (!store.ready) {
      say(`The browser's storage for ${p.name} is not available.`);
      return;
    }
    const entries = await Promise.all([...files].map(async ([n, f]) => [n, new Uint8Array(await f.arrayBuffer())]));
    for (const [name, bytes] of entries) putFile(storedFolder(p), name, bytes);
    await store.persistNow();
    if (!store.failure) say(`${p.name}'s ${entries.map(([n]) => n).join(', ')} replaced.`);
  }

  function shelf(p) {
    const shelf = document.createElement('div');
    shelf.className = 'shelf';
    shelf.append('Download: ');
    for (const name of p.files) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'small';
      button.dataset.download = name;
      button.textContent = name;
      button.addEventListener('click', () => download(p, name));
      shelf.append(button, ' ');
    }
    const label = document.createElement('label');
    label.textContent = ' Upload: ';
    const input = document.createElement('input');
    input.type = 'file';
    input.multiple = true;
    input.id = `${p.name}-files`;
    input.addEventListener('change', () => {
      const files = [...input.files];
      input.value = '';
      upload(p, files);
    });
    label.append(input);
    shelf.append(label);
    return shelf;
  }

  // Files dropped on the list: a stored set's replace those of the set (limner's),
  // others open a program on them (a fief world's five).
  // Never the browser's own handling, which would leave the page for the file.
  function onDrop(e) {
    e.preventDefault();
    document.body.classList.remove('drop');
    if (page.state !== 'list') return;
    const files = [...e.dataTransfer.files];
    if (files.length === 0) return;
    const holds = (p) => files.every((f) => p.files.includes(f.name.toUpperCase()));
    const uploaded = programs.find((p) => p.offer === 'upload' && holds(p));
    const opened = programs.filter((p) => p.offer === 'open');
    if (uploaded) upload(uploaded, files);
    else if (opened.length > 0) openFiles(opened.find(holds) ?? opened[0], files);
  }

  window.addEventListener('keydown', onKeyDown, { capture: true });
  window.addEventListener('keyup', onKeyUp, { capture: true });
  window.addEventListener('resize', draw);
  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    if (page.state === 'list') document.body.classList.add('drop');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('drop'));
  document.addEventListener('drop', onDrop);
  document.addEventListener('fullscreenchange', onFullscreenChange);
  screenEl.addEventListener('pointermove', onPointerMove);
  screenEl.addEventListener('mousedown', (e) => onMouse(e, 1));
  window.addEventListener('mousemove', (e) => onMouse(e, 0));
  window.addEventListener('mouseup', (e) => onMouse(e, 2));  // also a drag that ends off the page's picture
  screenEl.addEventListener('contextmenu', (e) => { if (page.state === 'running') e.preventDefault(); });
  // Leaving the page while limner holds unsaved work: the browser asks first.
  window.addEventListener('beforeunload', (e) => {
    if (page.state === 'running' && page.unsaved) {
      e.preventDefault();
      e.returnValue = '';
    }
  });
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
    async onRuntimeInitialized() {
      page.timings.ready = performance.now();
      // The PNG codec of the world sources mason edits (png_codec.js).
      try {
        await import('./png_codec.js');
      } catch (error) {
        say(`The page's PNG codec did not load (${error}): mason cannot open worlds.`);
      }
      try {
        await store.mount();
      } catch (error) {
        say(`The browser keeps no files for ${[...stored, ...shelved].map((p) => p.name).join(' or ')} here (${error}): `
          + 'what they save lasts only while this page is open.');
      }
      $('loading').hidden = true;
      buildList();
      if (settings.world !== null) playLinkedWorld(settings.world);
      else if (settings.run) run(settings.run);
      else showList();
    },
  };
  $('escape-note').textContent = escapeLock
    ? 'In fullscreen, Escape is the program\'s: hold Escape to leave fullscreen.'
    : 'In fullscreen, this browser keeps Escape: it leaves fullscreen, and the program gets only the next one.';
  listEl.hidden = false;
})();
