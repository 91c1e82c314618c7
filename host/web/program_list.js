'use strict';
// The page's list of programs: a line and a button for each, the keys a
// newcomer needs first, and what the page offers for it (opening the
// person's own files, the stored set's downloads and uploads, mason's shelf
// of worlds); files dropped on the list.
//
// window.suiteProgramList(hooks) makes it once; hooks: programs (their
// launch descriptions), files (files.js), worlds (worlds.js), run(name,
// folder), showing() (whether the list is on the page).

window.suiteProgramList = (hooks) => {
  const { programs, files, worlds } = hooks;
  const listEl = document.getElementById('list');

  // The keys a newcomer needs first, under each program on the list.
  const essentialKeys = {
    fief: 'Cursor keys walk, 8 2 4 6 fire, P pauses, Escape leaves.',
    limner: 'Cursor keys and space plot; + stores the frame and moves on; F1 saves the set in this browser; '
      + 'Escape stops without saving.',
    rove: 'Cursor keys walk, letters type a command, Escape leaves.',
    mason: 'Cursor keys move, digits choose a pen, space plots (or click and drag), F1 lists the keys, F2 saves '
      + 'in this browser, F5 plays the world and comes back, Escape leaves (asking first when unsaved).',
  };

  // Files of the person's own (a fief world): the program runs on them.
  async function openFiles(p, fileList) {
    const folder = await files.openFiles(p, fileList);
    if (folder) hooks.run(p.name, folder);
  }

  // A label `text` and a picker of the program's files, which `take` gets.
  function picker(p, text, take) {
    const label = document.createElement('label');
    label.textContent = text;
    const input = document.createElement('input');
    input.type = 'file';
    input.multiple = true;
    input.id = `${p.name}-files`;
    input.addEventListener('change', () => {
      const picked = [...input.files];
      input.value = '';
      take(picked);
    });
    label.append(input);
    return label;
  }

  const opener = (p) => picker(p, `Open ${p.noun} (its files ${p.files.join(', ')} together, or drop them on this page): `,
    (picked) => openFiles(p, picked));

  function storedShelf(p) {
    const shelf = document.createElement('div');
    shelf.className = 'shelf';
    shelf.append('Download: ');
    for (const name of p.files) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'small';
      button.dataset.download = name;
      button.textContent = name;
      button.addEventListener('click', () => files.download(p, name));
      shelf.append(button, ' ');
    }
    shelf.append(picker(p, ' Upload: ', (picked) => files.upload(p, picked)));
    return shelf;
  }

  function build() {
    const list = document.getElementById('programs');
    for (const p of programs) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = p.name;
      button.addEventListener('click', () => hooks.run(p.name));
      item.append(button, p.about);
      if (essentialKeys[p.name]) {
        const keys = document.createElement('div');
        keys.className = 'keys';
        keys.textContent = essentialKeys[p.name];
        item.append(keys);
      }
      if (p.offer === 'open') item.append(opener(p));
      if (p.offer === 'upload') item.append(storedShelf(p));
      if (p.page === 'shelf') {
        item.append(worlds.shelf().element);
        worlds.shelf().refresh();
      }
      list.append(item);
    }
  }

  // The list again, out of fullscreen, with the last run's button focused
  // (`program`, or the linked world's when it ran in `folder`): Enter starts
  // it again, Tab moves on.
  function show(program, folder) {
    const focus = () => {
      const buttons = [...listEl.querySelectorAll('#programs li > button')];
      const button = (folder === worlds.linkedFolder && worlds.playAgainButton())
        || buttons.find((b) => b.textContent === program) || buttons[0];
      if (button) button.focus();
    };
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {}).then(focus);
    listEl.hidden = false;
    document.title = programs.map((p) => p.name).join(' · ');
    focus();
  }

  // Files dropped on the list: a stored set's replace those of the set (limner's),
  // others open a program on them (a fief world's five).
  // Never the browser's own handling, which would leave the page for the file.
  function onDrop(e) {
    e.preventDefault();
    document.body.classList.remove('drop');
    if (!hooks.showing()) return;
    const dropped = [...e.dataTransfer.files];
    if (dropped.length === 0) return;
    const holds = (p) => dropped.every((f) => p.files.includes(f.name.toUpperCase()));
    const uploaded = programs.find((p) => p.offer === 'upload' && holds(p));
    const opened = programs.filter((p) => p.offer === 'open');
    if (uploaded) files.upload(uploaded, dropped);
    else if (opened.length > 0) openFiles(opened.find(holds) ?? opened[0], dropped);
  }

  document.addEventListener('dragover', (e) => {
    e.preventDefault();
    if (hooks.showing()) document.body.classList.add('drop');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('drop'));
  document.addEventListener('drop', onDrop);

  return {
    build,
    show,
    hide() { listEl.hidden = true; },
  };
};
