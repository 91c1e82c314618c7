'use strict';
// The page around the suite: it starts a program from the list (or from its
// address) and runs it on the pieces the page loads before it: the screen
// (screen.js), the person's keys, mouse and pad (input.js), the programs'
// files (files.js), the worlds beyond the demo (worlds.js) and the list
// (program_list.js). The test settings in the address:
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
  const stored = programs.filter((p) => p.page === 'stored');
  // mason's worlds, several kept by name (world_shelf.js).
  const shelved = programs.filter((p) => p.page === 'shelf');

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

  function say(text) {
    $('notice').textContent = text;
    if (text) console.log(text);
  }

  // The pieces are made first; what they ask of the page they ask when a
  // program runs.
  const screen = window.suiteScreen();
  const input = window.suiteInput({
    screen,
    running: () => page.state === 'running',
    wake: () => page.wake?.(),
  });
  const files = window.suiteFiles({
    get module() { return window.Module; },
    say,
    // a stored set's saves (limner's) end in a rename
    saved: () => { if (programNamed(page.program)?.page === 'stored') page.unsaved = false; },
    stored: () => ++page.stores,
    refused: (why) => { if (page.state === 'running') screen.status(why); },
    keptBy: () => [...stored, ...shelved].map((p) => p.name),
  });
  const worlds = window.suiteWorlds({
    get module() { return window.Module; },
    files,
    say,
    run,
    showList,
  });
  const list = window.suiteProgramList({ programs, files, worlds, run, showing: () => page.state === 'list' });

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

    countsQuietPolls: settings.quiet,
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
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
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
    takeKeyEvent() {
      const e = input.takeKeyEvent();
      if (e && programNamed(this.program)?.page === 'stored') this.unsaved = true;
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
    // For the tests: mason's shelf of worlds (worlds.done), once made.
    get worlds() { return worlds.made; },
  };

  // The list again, out of fullscreen, with the last program's button focused.
  function showList() {
    page.state = 'list';
    page.unsaved = false;
    screen.hide();
    list.show(page.program, page.folder);
  }

  function showScreen(name) {
    list.hide();
    screen.start();
    document.title = name;
    if (document.activeElement) document.activeElement.blur();
  }

  // Runs `name` in `folder`; without one, on what its description starts it on
  // (fief the demo world, limner the stored set), else in an empty folder of its own.
  async function run(name, folder) {
    if (page.state === 'running') return;
    page.state = 'running';
    page.program = name;
    page.folder = folder;  // the one given, if any
    page.unsaved = false;
    input.clearKeys();
    page.shots = {};
    showScreen(name);
    let end;
    try {
      const p = programNamed(name);
      if (!folder) {
        folder = p?.page === 'site' ? await files.siteFiles(p) : p?.page === 'stored' ? await files.storedSet(p)
          : p?.page === 'shelf' ? worlds.shelf().chosenFolder() : `/run/${name}`;
      }
      Module.FS.mkdirTree(folder);
      Module.FS.chdir(folder);
      end = await Module.ccall('suite_run', 'string', ['string', 'number', 'string', 'number'],
        [name, settings.clock, settings.keys, settings.idle], { async: true });
    } catch (error) {
      end = `refused: the page failed (${error})`;
    }
    page.lastEnd = end;
    if (['stored', 'shelf'].includes(programNamed(name)?.page) || worlds.holds(folder)) {
      await files.persistNow();
      worlds.made?.refresh();
    }
    // A scripted run, or one that could not start, keeps its picture and its
    // end line on the page; any key or a click then returns to the list.
    if (settings.keys !== null || end.startsWith('refused')) {
      page.state = 'ended';
      screen.tell(end);
      if (end.startsWith('refused')) screen.writeLine(end);
      const back = () => {
        window.removeEventListener('keydown', back);
        screen.element.removeEventListener('click', back);
        showList();
      };
      window.addEventListener('keydown', back);
      screen.element.addEventListener('click', back);
      return;
    }
    showList();
  }

  // Leaving the page while limner holds unsaved work: the browser asks first.
  window.addEventListener('beforeunload', (e) => {
    if (page.state === 'running' && page.unsaved) {
      e.preventDefault();
      e.returnValue = '';
    }
  });
  window.suitePage = page;

  window.Module = {
    suitePage: page,
    print: screen.writeLine,
    printErr: screen.writeLine,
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
        await files.mount([...stored.map(files.storedFolder), ...(shelved.length > 0 ? [worlds.shelf().root] : [])]);
      } catch (error) {
        say(`The browser keeps no files for ${[...stored, ...shelved].map((p) => p.name).join(' or ')} here (${error}): `
          + 'what they save lasts only while this page is open.');
      }
      $('loading').hidden = true;
      list.build();
      if (settings.world !== null) worlds.playLinked(programNamed('fief'), settings.world);
      else if (settings.run) run(settings.run);
      else showList();
    },
  };
  $('escape-note').textContent = screen.escapeLock
    ? 'In fullscreen, Escape is the program\'s: hold Escape to leave fullscreen.'
    : 'In fullscreen, this browser keeps Escape: it leaves fullscreen, and the program gets only the next one.';
  $('list').hidden = false;
})();
