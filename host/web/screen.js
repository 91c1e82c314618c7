'use strict';
// The running program's screen: the 320 × 200 picture on the canvas, placed
// as large as the window allows at the period display's 4 : 3 (or in square
// pixels), the text panel the program starts from, the bar in the corner
// (status line and fullscreen button), and fullscreen itself.
//
// window.suiteScreen(pictureLabel) makes it once, its markup too, so that
// every page that runs a program (index.html, play.html) has the same screen;
// `pictureLabel` names the picture for a screen reader. page.js shows the
// pictures the machine gives through it, and input.js asks it where the
// picture lies.

window.suiteScreen = (pictureLabel) => {
  const width = 320, height = 200;
  // The picture is shown at the 4 : 3 of the period display.
  const aspectWidth = 4, aspectHeight = 3;

  const screenEl = document.createElement('section');
  screenEl.id = 'screen';
  screenEl.hidden = true;
  screenEl.innerHTML = `
    <canvas id="view"></canvas>
    <pre id="terminal" hidden></pre>
    <div id="bar">
      <span id="status"></span>
      <button id="fullscreen" type="button" title="Fullscreen (Alt+Enter)" aria-label="Fullscreen">
        <svg viewBox="0 0 16 16" width="16" height="16" aria-hidden="true"><path d="M1 6V1h5M10 1h5v5M15 10v5h-5M6 15H1v-5" fill="none" stroke="currentColor" stroke-width="2"/></svg>
      </button>
    </div>`;
  document.body.append(screenEl);

  const $ = (id) => document.getElementById(id);
  const view = $('view'), terminal = $('terminal'), statusEl = $('status'), bar = $('bar');
  view.setAttribute('aria-label', pictureLabel);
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

  let hasPicture = false;
  let squarePixels = false;  // the view Ctrl+Alt+A chose for this run

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  // The rectangles [x, y, w, h] of the picture `rgba` changed.
  function showPicture(rgba, rects) {
    for (const [x, y, w, h] of rects) {
      for (let row = y; row < y + h; ++row) {
        const from = 4 * (row * width + x);
        image.data.set(rgba.subarray(from, from + 4 * w), from);
      }
      stageCtx.putImageData(image, 0, 0, x, y, w, h);
    }
    if (hasPicture) {
      drawRects(rects);
    } else {
      hasPicture = true;
      draw();
    }
  }

  // The largest 4 : 3 rectangle that fits, in the display's own pixels; or,
  // in the square-pixel view, the picture enlarged by the largest whole
  // number that fits (the 4 : 3 of the picture's own pixels when none does).
  function place(roomWidth, roomHeight) {
    const scale = Math.min(Math.floor(roomWidth / width), Math.floor(roomHeight / height));
    if (squarePixels && scale >= 1) return [scale * width, scale * height];
    const [aw, ah] = squarePixels ? [width, height] : [aspectWidth, aspectHeight];
    let w = roomWidth, h = Math.floor(roomWidth * ah / aw);
    if (h > roomHeight) {
      h = roomHeight;
      w = Math.floor(roomHeight * aw / ah);
    }
    return [Math.max(1, w), Math.max(1, h)];
  }

  // The part of the screen the picture may take, [x, y, w, h] in CSS pixels
  // (the rest holds the touch controls): the whole screen unless the layout
  // set by setRoom() says otherwise.
  let room = null;

  // The whole picture, placed for the window as it is now.
  function draw() {
    if (!hasPicture || screenEl.hidden) return;
    const ratio = window.devicePixelRatio || 1;
    const screenWidth = Math.max(1, Math.floor(screenEl.clientWidth * ratio));
    const screenHeight = Math.max(1, Math.floor(screenEl.clientHeight * ratio));
    const given = room?.(screenEl.clientWidth, screenEl.clientHeight);
    const [roomX, roomY] = given ? [Math.floor(given[0] * ratio), Math.floor(given[1] * ratio)] : [0, 0];
    const roomWidth = given ? Math.max(1, Math.floor(given[2] * ratio)) : screenWidth;
    const roomHeight = given ? Math.max(1, Math.floor(given[3] * ratio)) : screenHeight;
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
    const left = roomX + Math.floor((roomWidth - w) / 2), top = roomY + Math.floor((roomHeight - h) / 2);
    view.style.left = `${left / ratio}px`;
    view.style.top = `${top / ratio}px`;
    placeBar((screenWidth - left - w) / ratio, (screenHeight - top - h) / ratio);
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

  window.addEventListener('resize', draw);
  document.addEventListener('fullscreenchange', onFullscreenChange);
  screenEl.addEventListener('pointermove', onPointerMove);
  $('fullscreen').addEventListener('click', (e) => {
    e.currentTarget.blur();  // keys typed next are the program's, not the button's
    toggleFullscreen();
  });

  // Lines the program writes (its reports) go to the text panel, the text
  // display the program started from.
  function writeText(text) {
    terminal.textContent += text;
    console.log(text);
  }

  return {
    element: screenEl,
    escapeLock,
    base64,
    showPicture,
    draw,
    toggleFullscreen,
    get hasPicture() { return hasPicture; },
    // `layout(width, height)`: the room [x, y, w, h] the picture may take on
    // a screen of that size in CSS pixels, or null for all of it.
    setRoom(layout) {
      room = layout;
      draw();
    },
    // Whether the picture is on the screen (not the text panel).
    get showing() { return hasPicture && !view.hidden; },
    // The picture's rectangle [x, y, w, h] in device pixels of the page's viewport.
    viewRect() {
      const ratio = window.devicePixelRatio || 1, r = view.getBoundingClientRect();
      return [Math.round(r.left * ratio), Math.round(r.top * ratio), view.width, view.height];
    },
    // As in the window: 4 : 3, or square pixels, for the rest of the run.
    toggleSquarePixels() {
      squarePixels = !squarePixels;
      draw();
    },
    // A new run: the text panel, empty, until the program sets its screen mode.
    start() {
      screenEl.hidden = false;
      view.hidden = true;
      terminal.hidden = false;
      terminal.textContent = '';
      statusEl.textContent = '';
      bar.classList.remove('told');
      hasPicture = false;
      squarePixels = false;
    },
    hide() { screenEl.hidden = true; },
    screenModeSet() {
      terminal.hidden = true;
      view.hidden = false;
    },
    writeText,
    writeLine(text) {
      terminal.textContent += `${text}\n`;
      console.log(text);
    },
    status(text) { statusEl.textContent = text; },
    // The run's end line, kept in the bar (shown even over the picture).
    tell(text) {
      statusEl.textContent = text;
      bar.classList.add('told');
      draw();
    },
    // For the tests: the view's pixels, and the shown picture (RGBA), in base64.
    viewPixels: () => base64(viewCtx.getImageData(0, 0, view.width, view.height).data),
    picturePixels: () => base64(stageCtx.getImageData(0, 0, width, height).data),
  };
};
