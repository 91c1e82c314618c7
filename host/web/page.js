'use strict';
// The page around the suite: it starts a program from the list (or from its
// address) and runs it on the pieces the page loads before it: the screen
// (screen.js), the person's keys, mouse and pad (input.js), the touch
// controls (touch.js), the programs'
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
  const settings = { run: params.get('run'), world: params.get('world'), ...window.suiteSettings(location.search) };

  const $ = (id) => document.getElementById(id);

  function say(text) {
    $('notice').textContent = text;
    if (text) console.log(text);
  }

  // The pieces are made first; what they ask of the page they ask when a
  // program runs.
  const screen = window.suiteScreen('the program\'s picture');
  const input = window.suiteInput({
    screen,
    running: () => page.state === 'running',
    wake: () => page.wake?.(),
  });
  const touch = window.suiteTouch({ screen, input, running: () => page.state === 'running' });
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

  const page = window.suiteHostPage({
    screen, input, touch,
    countsQuietPolls: settings.quiet,
    keysUnsave: (name) => programNamed(name)?.page === 'stored',
  });
  // For the tests: mason's shelf of worlds (worlds.done), once made.
  Object.defineProperty(page, 'worlds', { get: () => worlds.made });

  // The list again, out of fullscreen, with the last program's button focused.
  function showList() {
    page.state = 'list';
    page.unsaved = false;
    screen.hide();
    touch.stop();
    list.show(page.program, page.folder);
  }

  function showScreen(name) {
    list.hide();
    screen.start();
    touch.start(name);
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
