'use strict';
// The page of one world (play.html, a site's index.html): fief starts on the
// world in world/ at once, on the same screen, keys and touch controls as
// the suite's page, and after its end the page offers to play it again. The
// address takes the suite page's test settings (clock, keys, idle, quiet).
// Opened from the disk (file://) the browser lets it read none of its
// files, so it says that it needs to be served instead.

(() => {
  const fief = window.suitePrograms.find((p) => p.name === 'fief');
  const settings = window.suiteSettings(location.search);
  const $ = (id) => document.getElementById(id);
  const notice = $('notice'), again = $('play-again'), player = $('player');
  const folder = '/world';

  const screen = window.suiteScreen('the world\'s picture');
  const input = window.suiteInput({ screen, running: () => page.state === 'running', wake: () => page.wake?.() });
  const touch = window.suiteTouch({ screen, input, running: () => page.state === 'running' });
  const page = window.suiteHostPage({ screen, input, touch, countsQuietPolls: settings.quiet, keysUnsave: () => false });
  window.suitePage = page;

  async function worldFiles() {
    const FS = window.Module.FS;
    FS.mkdirTree(folder);
    for (const name of fief.files) {
      const response = await fetch(`world/${name}`);
      if (!response.ok) throw new Error(`world/${name}: ${response.status} ${response.statusText}`);
      FS.writeFile(`${folder}/${name}`, new Uint8Array(await response.arrayBuffer()));
    }
  }

  async function play() {
    if (page.state === 'running') return;
    page.state = 'running';
    page.program = fief.name;
    page.shots = {};
    input.clearKeys();
    player.hidden = true;
    screen.start();
    screen.status(document.title);  // the world's name, in the corner
    touch.start(fief.name);
    let end;
    try {
      await worldFiles();
      window.Module.FS.chdir(folder);
      end = await window.Module.ccall('suite_run', 'string', ['string', 'number', 'string', 'number'],
        [fief.name, settings.clock, settings.keys, settings.idle], { async: true });
    } catch (error) {
      end = `refused: the page failed (${error})`;
    }
    page.lastEnd = end;
    page.state = 'ended';
    // A scripted run keeps its last picture, for the tests.
    if (settings.keys !== null) {
      screen.tell(end);
      return;
    }
    touch.stop();
    screen.hide();
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    player.hidden = false;
    notice.textContent = end.startsWith('refused') ? end : '';
    again.hidden = false;
    again.focus();
  }

  again.addEventListener('click', play);
  window.Module = {
    suitePage: page,
    print: screen.writeLine,
    printErr: screen.writeLine,
    onAbort(what) { notice.textContent = `The page could not start: ${what}`; },
    onRuntimeInitialized() {
      notice.textContent = '';
      play();
    },
  };
  if (location.protocol === 'file:') {
    page.state = 'unserved';
    notice.textContent = 'This page plays only from a web server: the browser lets a page opened from the disk '
      + 'read none of its files. Put this folder on a web site (a static game host takes the zip it came in), or '
      + 'serve it here, for example with "python3 -m http.server" in this folder, and open the address it gives.';
    return;
  }
  const machine = document.createElement('script');
  machine.src = 'suite.js';
  document.body.append(machine);
})();
