'use strict';
// Touch controls for a phone or a tablet: a d-pad (the cursor keys) and the
// keys the running program needs, beside or below the picture, never over
// it where there is room; on the picture itself a tap, a drag and a long
// press are the mouse's click, drag and second button (mason's pen and
// pick). They are shown on a device whose primary pointer is coarse, or from
// the first touch of the picture on. What they press goes into the same key
// queue as the keyboard's keys (input.js), so a recording holds it.
//
// window.suiteTouch(hooks) makes them once; hooks: screen (screen.js), input
// (input.js), running() (whether a program runs).

window.suiteTouch = (hooks) => {
  const { screen, input } = hooks;
  // A held direction comes again as the pad's does: after a pause, then steadily.
  const repeatDelayMs = 400, repeatIntervalMs = 80;
  // A touch that stays this long within `slopPx` of where it began is the second button.
  const longPressMs = 500, slopPx = 10;
  // The room the controls need beside the picture (landscape) or below it (portrait), in CSS pixels.
  const sideRoom = 162, belowRoom = 220;

  // A key by its name as the browser names it ("ArrowUp", "F2") or by the
  // one character it types.
  function keyEvent(name, repeat = false) {
    let code = name;
    if (name.length === 1) {
      code = /[a-z]/i.test(name) ? `Key${name.toUpperCase()}` : /[0-9]/.test(name) ? `Digit${name}`
        : name === ' ' ? 'Space' : name === '+' ? 'NumpadAdd' : '';
    }
    return { code, key: name, ctrl: false, alt: false, repeat };
  }

  // Each program's keys: rows of [label, key name, what it does]; `typing`:
  // the system keyboard's letters go to the program, by a text field.
  const dpad = [['↑', 'ArrowUp', 'up'], ['←', 'ArrowLeft', 'left'], ['→', 'ArrowRight', 'right'],
    ['↓', 'ArrowDown', 'down']];
  const digits = (list) => [...list].map((d) => [d, d, d]);
  const panels = {
    fief: {
      rows: [
        [['⇑', '8', 'fire up (8)']],
        [['⇐', '4', 'fire left (4)'], ['⇒', '6', 'fire right (6)']],
        [['⇓', '2', 'fire down (2)']],
        [['P', 'p', 'pause (P)'], ['OK', 'Enter', 'Enter'], ['Esc', 'Escape', 'leave (Escape)']],
      ],
      // Shown while a dialogue box waits for the digit of an answer.
      choice: digits('123456789'),
    },
    limner: {
      rows: [
        [['plot', ' ', 'plot (space)'], ['+', '+', 'store, next frame (+)'], ['t', 't', 'Continual or Triggered (t)'],
          ['g', 'g', 'animate (g)']],
        [['⇞', 'PageUp', 'previous page (Page Up)'], ['⇟', 'PageDown', 'next page (Page Down)'],
          ['⇱', 'Home', 'first page (Home)'], ['⇲', 'End', 'last page (End)']],
        [['8', '8', 'colour menu up (8)'], ['2', '2', 'colour menu down (2)'], ['4', '4', 'other column (4)'],
          ['6', '6', 'other column (6)']],
        [['q', 'q', 'red −10'], ['w', 'w', 'red −1'], ['e', 'e', 'red +1'], ['r', 'r', 'red +10']],
        [['a', 'a', 'green −10'], ['s', 's', 'green −1'], ['d', 'd', 'green +1'], ['f', 'f', 'green +10']],
        [['z', 'z', 'blue −10'], ['x', 'x', 'blue −1'], ['c', 'c', 'blue +1'], ['v', 'v', 'blue +10']],
        [['i', 'i', 'replace a colour (i)'], ['F1', 'F1', 'save (F1)'], ['Esc', 'Escape', 'stop (Escape)']],
      ],
      typing: true,
    },
    rove: {
      rows: [[['⌫', 'Backspace', 'Backspace'], ['Esc', 'Escape', 'leave (Escape)']]],
      typing: true,
    },
    mason: {
      rows: [
        [['undo', 'u', 'undo (U)'], ['redo', 'r', 'redo (R)'], ['save', 'F2', 'save (F2)']],
        [['play', 'F5', 'play the world (F5)'], ['help', 'F1', 'all the keys (F1)'], ['pens', '#pens', 'pen slots 1 … 0']],
        [['OK', 'Enter', 'Enter'], ['Esc', 'Escape', 'leave (Escape)']],
      ],
      pens: digits('1234567890'),
      typing: true,
    },
  };

  const screenEl = screen.element;
  const area = document.createElement('div');
  area.id = 'touch';
  area.hidden = true;
  const padPanel = document.createElement('div');
  padPanel.className = 'touch-pad';
  const keysPanel = document.createElement('div');
  keysPanel.className = 'touch-keys';
  area.append(padPanel, keysPanel);
  screenEl.append(area);

  // The system keyboard: a text field that takes its typing, focused by the
  // ⌨ key. Keys it reports whole reach input.js as any key does; the text
  // it gives without a key (most phones' keyboards) comes here.
  const typing = document.createElement('input');
  typing.id = 'touch-typing';
  typing.setAttribute('aria-label', 'type to the program');
  typing.autocomplete = 'off';
  typing.autocapitalize = 'none';
  typing.spellcheck = false;
  typing.addEventListener('beforeinput', (e) => {
    e.preventDefault();
    if (!hooks.running()) return;
    if (e.inputType === 'deleteContentBackward') input.pushKey(keyEvent('Backspace'));
    else if (e.inputType === 'insertLineBreak') input.pushKey(keyEvent('Enter'));
    else for (const c of e.data ?? '') input.pushKey(keyEvent(c));
  });

  let active = window.matchMedia('(pointer: coarse)').matches;
  let program = '';

  // A key of the panels: pressed at the touch, a direction held repeating;
  // never focused, so that the keys typed next are the program's. A name
  // "#ROW" shows and hides the panel's row of that name instead.
  function keyButton([label, name, what], repeats) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.title = what;
    button.setAttribute('aria-label', what);
    if (name.startsWith('#')) {
      button.addEventListener('pointerdown', (e) => {
        e.preventDefault();
        const shown = keysPanel.querySelector(`.touch-${name.slice(1)}`);
        if (shown) shown.hidden = !shown.hidden;
      });
      return button;
    }
    button.dataset.key = name;
    let timer = 0;
    const stop = () => {
      clearTimeout(timer);
      clearInterval(timer);
      timer = 0;
      button.classList.remove('held');
    };
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (!hooks.running()) return;
      button.setPointerCapture?.(e.pointerId);
      stop();
      button.classList.add('held');
      input.pushKey(keyEvent(name));
      if (!repeats) return;
      // Into an empty queue only, as the pad's: a slow program is not flooded.
      timer = setTimeout(() => {
        timer = setInterval(() => { if (input.keysWaiting === 0) input.pushKey(keyEvent(name, true)); }, repeatIntervalMs);
        if (input.keysWaiting === 0) input.pushKey(keyEvent(name, true));
      }, repeatDelayMs);
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, stop);
    button.addEventListener('click', (e) => e.preventDefault());
    return button;
  }

  function row(keys, className, repeats = false) {
    const div = document.createElement('div');
    div.className = className;
    for (const key of keys) div.append(keyButton(key, repeats));
    return div;
  }

  function build() {
    padPanel.replaceChildren();
    keysPanel.replaceChildren();
    const panel = panels[program];
    const pad = document.createElement('div');
    pad.className = 'dpad';
    for (const key of dpad) pad.append(keyButton(key, true));
    padPanel.append(pad);
    if (!panel) return;
    keysPanel.classList.toggle('wide', panel.rows.some((r) => r.length > 3));
    for (const keys of panel.rows) keysPanel.append(row(keys, 'touch-row'));
    if (panel.choice) {
      const choice = row(panel.choice, 'touch-row touch-choice');
      choice.hidden = true;
      keysPanel.append(choice);
    }
    if (panel.pens) {
      const pens = row(panel.pens, 'touch-row touch-pens');
      pens.hidden = true;
      keysPanel.append(pens);
    }
    if (panel.typing) {
      const keyboard = document.createElement('button');
      keyboard.type = 'button';
      keyboard.className = 'touch-keyboard';
      keyboard.textContent = '⌨';
      keyboard.title = 'the keyboard';
      keyboard.setAttribute('aria-label', 'the keyboard');
      // Focused from the touch's own click: a phone opens its keyboard only then.
      keyboard.addEventListener('click', () => typing.focus());
      [...keysPanel.querySelectorAll('.touch-row')][panel.rows.length - 1].append(keyboard);
      keysPanel.append(typing);
    }
  }

  // Portrait: the picture across the top, the controls below it. Landscape:
  // the picture between them, the d-pad on the left and the keys on the right.
  function room(width, height) {
    if (!active) return null;
    if (height >= width) return [0, 0, width, Math.max(1, Math.min(Math.floor(width * 3 / 4), height - belowRoom))];
    return [sideRoom, 0, Math.max(1, width - 2 * sideRoom), height];
  }

  function placeArea() {
    area.hidden = !active || !hooks.running();
    if (area.hidden) return;
    const width = screenEl.clientWidth, height = screenEl.clientHeight;
    const portrait = height >= width;
    area.classList.toggle('portrait', portrait);
    area.style.top = portrait ? `${room(width, height)[3]}px` : '0px';
  }

  // While a program runs on a phone the page neither zooms nor scrolls.
  const viewport = document.querySelector('meta[name=viewport]');
  const pageViewport = viewport.content;
  const fixedViewport = `${pageViewport}, maximum-scale=1, user-scalable=no`;

  function activate() {
    if (active) return;
    active = true;
    screen.setRoom(room);
    placeArea();
  }

  // On the picture, a touch is the mouse: a tap clicks, a drag draws from
  // where it began, a long press clicks the second button. A second finger
  // while one is down does nothing.
  let gesture = null;
  const view = document.getElementById('view');
  view.addEventListener('pointerdown', (e) => {
    if (e.pointerType === 'mouse') return;
    e.preventDefault();
    activate();
    if (gesture || !hooks.running()) return;
    view.setPointerCapture?.(e.pointerId);
    const g = { id: e.pointerId, x: e.clientX, y: e.clientY, at: e.timeStamp, drawing: false, picked: false };
    g.pick = () => {
      g.picked = true;
      input.pushPointer(1, 2, g.x, g.y);
      input.pushPointer(2, 2, g.x, g.y);
    };
    g.timer = setTimeout(g.pick, longPressMs);
    gesture = g;
  });
  view.addEventListener('pointermove', (e) => {
    const g = gesture;
    if (!g || e.pointerId !== g.id || g.picked) return;
    if (!g.drawing && Math.hypot(e.clientX - g.x, e.clientY - g.y) > slopPx) {
      clearTimeout(g.timer);
      g.drawing = true;
      input.pushPointer(1, 1, g.x, g.y);
    }
    if (g.drawing) input.pushPointer(0, 0, e.clientX, e.clientY);
  });
  const release = (e, cancelled) => {
    const g = gesture;
    if (!g || e.pointerId !== g.id) return;
    gesture = null;
    clearTimeout(g.timer);
    if (g.picked || (!g.drawing && cancelled)) return;
    // Held long enough, on a page too busy to have run the timer yet.
    if (!g.drawing && e.timeStamp - g.at >= longPressMs) {
      g.pick();
      return;
    }
    if (!g.drawing) input.pushPointer(1, 1, g.x, g.y);
    input.pushPointer(2, 1, e.clientX, e.clientY);
  };
  view.addEventListener('pointerup', (e) => release(e, false));
  view.addEventListener('pointercancel', (e) => release(e, true));
  // A touch anywhere on the screen shows the controls.
  screenEl.addEventListener('pointerdown', (e) => { if (e.pointerType === 'touch') activate(); });

  window.addEventListener('resize', placeArea);
  if (active) screen.setRoom(room);

  return {
    get active() { return active; },
    // A run of `name` begins.
    start(name) {
      program = name;
      build();
      gesture = null;
      viewport.content = fixedViewport;
      placeArea();
    },
    stop() {
      area.hidden = true;
      typing.blur();
      viewport.content = pageViewport;
    },
    // A dialogue box waits for the digit of an answer, or no longer does.
    choiceAsked(asked) {
      const choice = keysPanel.querySelector('.touch-choice');
      if (choice) choice.hidden = !asked;
    },
  };
};
