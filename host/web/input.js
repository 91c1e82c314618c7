'use strict';
// What the person does to a running program: keys, the mouse over the
// picture and the game pad, queued as the machine's host (web_host.cpp)
// takes them; the touch controls (touch.js) queue theirs here too.
//
// window.suiteInput(hooks) makes it once; hooks: running() (whether a
// program runs and takes them), screen (screen.js: fullscreen, the view, the
// picture's place), wake() (a waiting machine's sleep ends early).

window.suiteInput = (hooks) => {
  const { screen } = hooks;
  // Beyond this many key events waiting, more are dropped (the machine's own
  // queue holds 15).
  const pageQueueSize = 64;
  const keyQueue = [];
  const keyWaiters = [];
  // The mouse over the picture, for a program that reads the pointer: the
  // event's point and the picture's rectangle, both in device pixels of
  // the page's viewport, mapped to picture pixels by the machine's host.
  const pointerQueue = [];
  // The clipboard a program reads and writes (mason's script editor): the
  // browser's, read when Ctrl+V is pressed where the page may read it, else
  // what the page itself last copied. Keys typed while it is being read wait
  // behind the Ctrl+V, so that none overtakes it.
  let clipboard = '';
  let clipboardRead = null;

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

  // A key event for the machine: to the report's waiting prompt if there is
  // one, else into the queue.
  function pushKey(event) {
    const waiter = keyWaiters.shift();
    if (waiter) waiter(event);
    else if (keyQueue.length < pageQueueSize) keyQueue.push(event);
    hooks.wake();
  }

  // While a program runs every other key is its own alone: nothing of it
  // reaches the page or the browser (F1 help, Backspace back, arrows
  // scrolling, Ctrl+A selecting the page, Ctrl+S saving it).
  function onKeyDown(e) {
    if (!hooks.running() || reserved(e)) return;
    if (e.altKey && !e.ctrlKey && e.code === 'Enter') {
      e.preventDefault();
      if (!e.repeat) screen.toggleFullscreen();
      return;
    }
    if (e.altKey && e.ctrlKey && e.code === 'KeyA') {
      e.preventDefault();
      if (!e.repeat) screen.toggleSquarePixels();
      return;
    }
    // A system keyboard's key that only its text tells (the touch controls'
    // text field takes that text).
    if (e.target.id === 'touch-typing' && (e.key === 'Unidentified' || e.keyCode === 229)) return;
    e.preventDefault();
    if (e.isComposing) return;
    const event = { code: e.code, key: e.key, ctrl: e.ctrlKey, alt: e.altKey, repeat: e.repeat };
    if (e.ctrlKey && !e.altKey && e.code === 'KeyV' && navigator.clipboard?.readText && !clipboardRead) {
      const read = navigator.clipboard.readText().then((text) => { clipboard = text; }, () => {});
      clipboardRead = read.then(() => { clipboardRead = null; pushKey(event); });
      return;
    }
    if (clipboardRead) clipboardRead = clipboardRead.then(() => pushKey(event));
    else pushKey(event);
  }

  function onKeyUp(e) {
    if (hooks.running() && !reserved(e)) e.preventDefault();
  }

  // kind: 0 move, 1 press, 2 release; button 1 the main one, 2 the other;
  // the point in CSS pixels of the viewport. Waiting moves merge, as in the
  // machine's own queue.
  function pushPointer(kind, button, clientX, clientY) {
    if (!hooks.running() || !screen.showing) return;
    const ratio = window.devicePixelRatio || 1;
    const event = { kind, button, x: clientX * ratio, y: clientY * ratio, rect: screen.viewRect() };
    const last = pointerQueue[pointerQueue.length - 1];
    if (kind === 0 && last && last.kind === 0) pointerQueue[pointerQueue.length - 1] = event;
    else if (pointerQueue.length < pageQueueSize) pointerQueue.push(event);
    hooks.wake();
  }

  function onMouse(e, kind) {
    // What the browser makes of a touch for pages without touch handling:
    // the touch controls have handled the touch itself.
    if (e.sourceCapabilities?.firesTouchEvents) return;
    const button = kind === 0 ? 0 : e.button === 0 ? 1 : e.button === 2 ? 2 : 0;
    if (kind !== 0 && button === 0) return;
    if (kind === 1 && e.target.closest('button')) return;  // the bar's own buttons
    pushPointer(kind, button, e.clientX, e.clientY);
  }

  // The first connected pad of the standard layout: its pressed buttons as
  // bits by index, the left stick scaled to -32767 … 32767; null without one.
  function readPad() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const pad of pads) {
      if (!pad || !pad.connected || pad.mapping !== 'standard') continue;
      let buttons = 0;
      pad.buttons.forEach((b, i) => { if (b.pressed && i < 32) buttons |= 1 << i; });
      const axis = (i) => Math.round(Math.max(-1, Math.min(1, pad.axes[i] || 0)) * 32767);
      return { buttons: buttons >>> 0, x: axis(0), y: axis(1) };
    }
    return null;
  }

  window.addEventListener('keydown', onKeyDown, { capture: true });
  window.addEventListener('keyup', onKeyUp, { capture: true });
  const screenEl = screen.element;
  screenEl.addEventListener('mousedown', (e) => onMouse(e, 1));
  window.addEventListener('mousemove', (e) => onMouse(e, 0));
  window.addEventListener('mouseup', (e) => onMouse(e, 2));  // also a drag that ends off the page's picture
  screenEl.addEventListener('contextmenu', (e) => { if (hooks.running()) e.preventDefault(); });

  return {
    pushKey,
    pushPointer,
    readPad,
    pointerQueue,
    get keysWaiting() { return keyQueue.length; },
    clearKeys() { keyQueue.length = 0; },
    takeKeyEvent: () => keyQueue.shift(),
    takePointerEvent: () => pointerQueue.shift(),
    clipboardText: () => clipboard,
    // The browser's clipboard gets it too where the page may write it.
    writeClipboard(text) {
      clipboard = text;
      navigator.clipboard?.writeText?.(text).catch(() => {});
    },
    // The report's key wait without a picture: keys typed before its prompt
    // do not answer it, as in the machine's own queue.
    nextKeyEvent() {
      keyQueue.length = 0;
      return new Promise((resolve) => keyWaiters.push(resolve));
    },
  };
};
