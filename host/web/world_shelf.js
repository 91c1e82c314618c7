'use strict';
// The worlds mason edits on the page, kept by name in the browser's storage:
// each a folder /mason/NAME of the module's file system, which page.js mounts
// on IndexedDB with the other stored files. A new world is an empty folder,
// where mason makes a copy of the demo world's source at its first start.
// The list under mason's line chooses, makes, renames, duplicates and deletes
// them, starts mason or fief on the chosen one, and takes worlds from the
// disk (a source folder's files or the five world files, picked or dropped).
//
// window.suiteWorldShelf(hooks) makes the shelf; hooks: fs (the module's
// FS), say(text), run(program, folder), persist() (the storage takes the
// folders whole; resolves once it has or has refused), kept() (whether the
// browser keeps them at all).

window.suiteWorldShelf = (hooks) => {
  const root = '/mason';
  const { fs } = hooks;
  const chosenFile = `${root}/.chosen`;
  // The files of a world's source, and the five it is built into (in any case).
  const sourceNames = ['tiles.png', 'map.txt', 'items.txt', 'scripts.txt', 'raw.txt'];
  const requiredSources = sourceNames.slice(0, 4);
  const builtNames = ['WORLD.PAL', 'WORLD.TIL', 'WORLD.INV', 'WORLD.SCR', 'WORLD.000'];

  // As fief-world's names of worlds: safe as a folder everywhere.
  function nameFault(name) {
    if (!name) return 'a world needs a name';
    if (name.length > 64) return `"${name}" is longer than 64 characters`;
    if (name[0] === '.' || name[0] === ' ') return `"${name}" starts with a dot or a space`;
    if (!/^[A-Za-z0-9 \-_.+()]+$/.test(name)) return `"${name}" is not a world's name: letters, digits, space and - _ . + ( ) only`;
    return '';
  }

  const exists = (path) => fs.analyzePath(path).exists;
  const entries = (folder) => (exists(folder) ? fs.readdir(folder).filter((n) => n !== '.' && n !== '..') : []);
  const folderOf = (name) => `${root}/${name}`;

  function names() {
    return entries(root).filter((n) => !n.startsWith('.') && fs.isDir(fs.stat(folderOf(n)).mode)).sort();
  }

  function chosen() {
    const all = names();
    const kept = exists(chosenFile) ? fs.readFile(chosenFile, { encoding: 'utf8' }) : '';
    return all.includes(kept) ? kept : all[0] ?? null;
  }

  function choose(name) {
    fs.writeFile(chosenFile, name);
    refresh();
  }

  // A fresh name from `base`: base, base 2, base 3 …
  function freeName(base) {
    const all = new Set(names());
    if (!all.has(base)) return base;
    for (let n = 2; ; ++n) if (!all.has(`${base} ${n}`)) return `${base} ${n}`;
  }

  // The folder mason runs in: the chosen world's, or a new one.
  function chosenFolder() {
    fs.mkdirTree(root);
    let name = chosen();
    if (!name) {
      name = 'myworld';
      fs.mkdirTree(folderOf(name));
      choose(name);
    }
    return folderOf(name);
  }

  // A name typed for a new world, checked; null with a notice when it cannot be one.
  function newName(typed) {
    const name = typed.trim();
    const fault = nameFault(name) || (names().includes(name) ? `there is a world "${name}" already` : '');
    if (fault) {
      hooks.say(`${fault}.`);
      return null;
    }
    return name;
  }

  async function kept(what) {
    await hooks.persist();
    refresh();
    if (hooks.kept()) hooks.say(what);
  }

  const shelf = {
    names,
    chosen,
    nameFault,
    async make(typed) {
      const name = newName(typed);
      if (!name) return;
      fs.mkdirTree(folderOf(name));
      choose(name);
      await kept(`"${name}" made: mason gives it a copy of the demo world when it opens it.`);
    },
    async rename(typed) {
      const from = chosen(), name = from && newName(typed);
      if (!name) return;
      fs.rename(folderOf(from), folderOf(name));
      choose(name);
      await kept(`"${from}" is now "${name}".`);
    },
    async duplicate(typed) {
      const from = chosen(), name = from && newName(typed || freeName(`${from} copy`));
      if (!name) return;
      fs.mkdirTree(folderOf(name));
      for (const file of entries(folderOf(from))) fs.writeFile(`${folderOf(name)}/${file}`, fs.readFile(`${folderOf(from)}/${file}`));
      choose(name);
      await kept(`"${from}" copied as "${name}".`);
    },
    async remove() {
      const name = chosen();
      if (!name || !window.confirm(`Delete the world "${name}" from this browser?`)) return;
      for (const file of entries(folderOf(name))) fs.unlink(`${folderOf(name)}/${file}`);
      fs.rmdir(folderOf(name));
      const left = names();
      if (left.length > 0) choose(left[0]);
      else if (exists(chosenFile)) fs.unlink(chosenFile);
      await kept(`"${name}" deleted.`);
    },
    edit() {
      hooks.run('mason', chosenFolder());
    },
    // fief on the chosen world's five files, as mason's last save built them.
    play() {
      const name = chosen(), folder = name && folderOf(name);
      const files = folder ? entries(folder).map((n) => n.toUpperCase()) : [];
      const missing = builtNames.filter((n) => !files.includes(n));
      if (!name || missing.length > 0) {
        hooks.say(`${name ? `"${name}"` : 'No world'} has no world files yet (${missing.join(', ')}): `
          + 'save it in mason first (F2).');
        return;
      }
      hooks.run('fief', folder);
    },
    // Files from the disk as a new world: a source folder's (tiles.png,
    // map.txt, items.txt, scripts.txt, raw.txt if any) or the five world
    // files, named as typed or after the first free "opened world".
    async open(fileList, typed) {
      const files = [...fileList];
      const isSource = files.every((f) => sourceNames.includes(f.name.toLowerCase()));
      const isBuilt = files.every((f) => builtNames.includes(f.name.toUpperCase()));
      const have = new Set(files.map((f) => (isSource ? f.name.toLowerCase() : f.name.toUpperCase())));
      const wanted = isSource ? requiredSources : builtNames;
      const missing = wanted.filter((n) => !have.has(n));
      if (files.length === 0 || (!isSource && !isBuilt) || missing.length > 0) {
        const named = files.map((f) => f.name).join(', ') || 'nothing';
        hooks.say(`A world is a source folder's ${requiredSources.join(', ')} (and raw.txt if any), or the five `
          + `world files ${builtNames.join(', ')}; ${named} ${missing.length > 0 && (isSource || isBuilt) ? `lacks ${missing.join(', ')}` : 'is neither'}. `
          + 'Nothing was opened.');
        return;
      }
      const name = newName(typed || freeName('opened world'));
      if (!name) return;
      const bytes = await Promise.all(files.map(async (f) => new Uint8Array(await f.arrayBuffer())));
      fs.mkdirTree(folderOf(name));
      files.forEach((f, i) => fs.writeFile(`${folderOf(name)}/${isSource ? f.name.toLowerCase() : f.name.toUpperCase()}`, bytes[i]));
      choose(name);
      await kept(`"${name}" opened from the disk.`);
    },
  };

  // --- the list under mason's line
  const element = document.createElement('div');
  element.className = 'shelf worlds';
  const select = document.createElement('select');
  select.id = 'mason-worlds';
  select.setAttribute('aria-label', 'the worlds this browser keeps');
  select.addEventListener('change', () => choose(select.value));
  const nameField = document.createElement('input');
  nameField.id = 'mason-name';
  nameField.type = 'text';
  nameField.placeholder = 'name';
  nameField.maxLength = 64;
  nameField.setAttribute('aria-label', 'a name for a new, renamed or duplicated world');
  const button = (label, action, id) => {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'small';
    b.dataset.world = id;
    b.textContent = label;
    b.addEventListener('click', () => action());
    return b;
  };
  const typed = () => {
    const text = nameField.value;
    nameField.value = '';
    return text;
  };
  const picker = document.createElement('input');
  picker.type = 'file';
  picker.multiple = true;
  picker.id = 'mason-files';
  picker.addEventListener('change', () => {
    const files = [...picker.files];
    picker.value = '';
    shelf.open(files, typed());
  });
  const opener = document.createElement('label');
  opener.append(' Open from the disk (a source folder\'s files or the five world files, or drop them here): ', picker);
  element.append('Worlds kept in this browser: ', select, ' ',
    button('Edit in mason', () => shelf.edit(), 'edit'), ' ',
    button('Play in fief', () => shelf.play(), 'play'), ' · ', nameField, ' ',
    button('New', () => shelf.make(typed()), 'new'), ' ',
    button('Rename', () => shelf.rename(typed()), 'rename'), ' ',
    button('Duplicate', () => shelf.duplicate(typed()), 'duplicate'), ' ',
    button('Delete', () => shelf.remove(), 'delete'), opener);
  // Files dropped here are a world for the shelf, not one for fief to play.
  element.addEventListener('drop', (e) => {
    e.preventDefault();
    e.stopPropagation();
    document.body.classList.remove('drop');
    shelf.open([...e.dataTransfer.files], typed());
  });

  function refresh() {
    const all = names(), current = chosen();
    select.replaceChildren(...all.map((n) => new Option(n, n, false, n === current)));
    if (all.length === 0) select.append(new Option('(none yet: mason makes "myworld")', '', true, true));
    for (const id of ['play', 'rename', 'duplicate', 'delete'])
      element.querySelector(`[data-world="${id}"]`).disabled = all.length === 0;
  }

  shelf.element = element;
  shelf.root = root;
  shelf.chosenFolder = chosenFolder;
  shelf.refresh = refresh;
  return shelf;
};
