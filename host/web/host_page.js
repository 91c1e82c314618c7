'use strict';
// What the machine's host (web_host.cpp) calls on the page, as
// Module.suitePage: the pictures to show, its sleeps, the keys, the pointer
// and the pad to take, its reports' text, recordings, and what the program
// tells of itself; with the state of the run the page keeps for the tests.
//
// window.suiteHostPage(hooks) makes it; hooks: screen (screen.js), input
// (input.js), touch (touch.js), countsQuietPolls (the tests count them),
// keysUnsave(program) (whether the program's keys are unsaved work: a stored
// set's, limner's, which saves only when asked).

// The settings of a run in the page's address, for the tests (page.js lists them).
window.suiteSettings = (search) => {
  const params = new URLSearchParams(search);
  return {
    clock: params.has('clock') ? Number(params.get('clock')) : NaN,
    keys: params.has('keys') ? params.get('keys') : null,
    idle: params.has('idle') ? Number.parseInt(params.get('idle'), 10) : 1000,
    quiet: params.has('quiet'),
  };
};

// `data` (bytes or text) offered as a download of the file `name`.
window.suiteOfferDownload = (name, data, type = 'application/octet-stream') => {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([data], { type }));
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
};

window.suiteHostPage = (hooks) => {
  const { screen, input, touch } = hooks;
  const page = {
    state: 'loading',         // loading, list, running, ended
    lastEnd: '',              // the end line of the last run
    stores: 0,                // writes of limner's set to the browser's storage
    shots: {},                // shot:NAME of a key script: RGBA bytes
    quietPolls: 0,            // polls that found every typed key taken and the picture shown
    pictures: 0,              // presentations so far
    timings: {},              // ms since navigation: ready, firstPicture
    program: '',              // the program of the last run
    folder: undefined,        // the folder it was given to run in, if any
    unsaved: false,           // a program on a stored set (limner) took keys since it last saved, or
                              // one that says so itself (mason) holds unsaved changes

    countsQuietPolls: hooks.countsQuietPolls,
    wake: null,               // ends the machine's sleep early: a key came

    showPicture(rgba, rects) {
      if (++this.pictures === 1) this.timings.firstPicture = performance.now();
      screen.showPicture(rgba, rects);
    },
    // The machine's sleep: 1 when a key event ended it early, else 0. A pad
    // sends no events: while one is connected the machine looks at it every
    // display frame.
    sleep(ms) {
      if (input.readPad()) ms = Math.min(ms, 16);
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
    screenModeSet: () => screen.screenModeSet(),
    shot(name, rgba) { this.shots[name] = rgba; },
    // Ctrl+Alt+R: the mark while a recording is made, and the recording as a download.
    recordings: {},           // for the tests: the recordings offered, by name
    recording(on) { document.body.classList.toggle('recording', on); },
    offerRecording(name, text) {
      this.recordings[name] = text;
      window.suiteOfferDownload(name, text, 'text/plain');
    },
    readPad: () => input.readPad(),
    pointerQueue: input.pointerQueue,
    takePointerEvent: () => input.takePointerEvent(),
    clipboardText: () => input.clipboardText(),
    writeClipboard: (text) => input.writeClipboard(text),
    keyWanted(shown) {
      if (shown && input.keysWaiting === 0) ++this.quietPolls;
    },
    // The program holds changes it has not saved (mason tells; limner's are its keys).
    unsavedWork(on) { this.unsaved = on; },
    choiceAsked: (asked) => touch.choiceAsked(asked),
    takeKeyEvent() {
      const e = input.takeKeyEvent();
      if (e && hooks.keysUnsave(this.program)) this.unsaved = true;
      return e;
    },
    nextKeyEvent: () => input.nextKeyEvent(),
    writeText: (text) => screen.writeText(text),

    // For the tests: the view's pixels, and the view drawn whole anew.
    view: () => screen.viewPixels(),
    redraw: () => screen.draw(),
    // For the tests: the shown picture (RGBA) or a shot, in base64.
    picture: () => screen.picturePixels(),
    shotPicture(name) { return this.shots[name] ? screen.base64(this.shots[name]) : null; },
  };
  return page;
};
