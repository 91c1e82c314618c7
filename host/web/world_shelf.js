'use strict';
// The worlds mason edits on the page, kept by name in the browser's storage:
// each a folder /mason/NAME of the module's file system, which page.js mounts
// on IndexedDB with the other stored files. A new world is an empty folder,
// where mason asks at its first start whether it begins as an empty world or
// as a copy of the demo world's source, and makes that.
// The list under mason's line chooses, makes, renames, duplicates and deletes
// them, starts mason or fief on the chosen one, gives the chosen one as one
// zip (world_zip.js, as fief-world pack makes it), and takes worlds from the
// disk (a zip, a source folder's files or the five world files, picked or
// dropped).
//
// window.suiteWorldShelf(hooks) makes the shelf; hooks: fs (the module's
// FS), say(text), run(program, folder), persist() (the storage takes the
// folders whole; resolves once it has or has refused), kept() (whether the
// browser keeps them at all), offer(name, bytes) (a download), siteFile(path)
// (a file of the page's own site, its bytes).

window.suiteWorldShelf = (hooks) => {
  const root = '/mason';
  const { fs } = hooks;
  const chosenFile = `${root}/.chosen`;
  // The files of a world's source and the five it is built into, and the
  // names a world may have (a folder's name everywhere), as the zips have them.
  const { sourceNames, builtNames, nameFault, sizeFault, isPlay } = window.worldZip;
  const requiredSources = sourceNames.filter((n) => n !== 'raw.txt');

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

  // A file's name in a zip (its case on the disk may differ), or undefined for none of the world's.
  const knownName = (file) =>
    sourceNames.find((n) => n === file.toLowerCase()) ?? builtNames.find((n) => n === file.toUpperCase());

  // The chosen world's files by their names in a zip (their case on the disk
  // may differ), its recordings as plays/NAME.keys.
  function worldFiles(name) {
    const files = {};
    for (const file of entries(folderOf(name))) {
      const known = knownName(file);
      if (known) files[known] = fs.readFile(`${folderOf(name)}/${file}`);
    }
    for (const file of entries(`${folderOf(name)}/plays`))
      if (isPlay(`plays/${file}`)) files[`plays/${file}`] = fs.readFile(`${folderOf(name)}/plays/${file}`);
    return files;
  }

  // A source file of the world changed after the oldest of its world files
  // (as fief itself judges it), or '' when none did.
  function newerSource(name) {
    const times = {};
    for (const file of entries(folderOf(name))) {
      const known = knownName(file);
      if (known) times[known] = fs.stat(`${folderOf(name)}/${file}`).mtime.getTime();
    }
    const oldest = Math.min(...builtNames.map((n) => times[n]));
    return sourceNames.find((n) => times[n] > oldest) ?? '';
  }

  // The chosen world, {name, files}, when it holds every file of `needed`;
  // else null, once the page says what is missing: lacking(world, names),
  // world the quoted name or 'No world', names the missing files.
  function chosenHolding(needed, lacking) {
    const name = chosen(), files = name ? worldFiles(name) : {};
    const missing = needed.filter((n) => !files[n]);
    if (name && missing.length === 0) return { name, files };
    hooks.say(lacking(name ? `"${name}"` : 'No world', missing.join(', ')));
    return null;
  }

  // Writes a world's files (by their names in a zip) as the new world `name`, and chooses it.
  // `times` (a copy's) gives files their times of change, so that world files
  // older than their source stay so.
  async function keepNew(name, files, what, times = {}) {
    fs.mkdirTree(folderOf(name));
    for (const [file, bytes] of Object.entries(files)) {
      if (file.includes('/')) fs.mkdirTree(`${folderOf(name)}/${file.slice(0, file.lastIndexOf('/'))}`);
      fs.writeFile(`${folderOf(name)}/${file}`, bytes);
      if (times[file] !== undefined) fs.utime(`${folderOf(name)}/${file}`, times[file], times[file]);
    }
    choose(name);
    await kept(what);
  }

  // A world's folder with everything in it (its plays/ too).
  function removeFolder(folder) {
    for (const file of entries(folder)) {
      const path = `${folder}/${file}`;
      if (fs.isDir(fs.stat(path).mode)) removeFolder(path);
      else fs.unlink(path);
    }
    fs.rmdir(folder);
  }

  const shelf = {
    names,
    chosen,
    async make(typed) {
      const name = newName(typed);
      if (!name) return;
      fs.mkdirTree(folderOf(name));
      choose(name);
      await kept(`"${name}" made: mason asks, when it opens it, whether it begins as an empty world `
        + 'or as a copy of the demo world.');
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
      const files = {}, times = {};
      const copy = (folder, prefix) => {
        for (const file of entries(folder)) {
          const path = `${folder}/${file}`;
          if (!fs.isDir(fs.stat(path).mode)) {
            files[`${prefix}${file}`] = fs.readFile(path);
            times[`${prefix}${file}`] = fs.stat(path).mtime.getTime();
          } else if (prefix === '' && file === 'plays') copy(path, 'plays/');
        }
      };
      copy(folderOf(from), '');
      await keepNew(name, files, `"${from}" copied as "${name}".`, times);
    },
    async remove() {
      const name = chosen();
      if (!name || !window.confirm(`Delete the world "${name}" from this browser?`)) return;
      removeFolder(folderOf(name));
      const left = names();
      if (left.length > 0) choose(left[0]);
      else if (exists(chosenFile)) fs.unlink(chosenFile);
      await kept(`"${name}" deleted.`);
    },
    // mason on the chosen world, or on the world `name` (chosen then).
    edit(name) {
      if (name) choose(name);
      hooks.run('mason', chosenFolder());
    },
    // A world from elsewhere (the page's link) kept as a new world named after
    // it (or "linked world" where its name cannot be a world's), and opened in
    // mason; its name on the shelf.
    async adopt(base, files, from) {
      const name = freeName(nameFault(base) ? 'linked world' : base);
      await keepNew(name, files, `"${name}" copied from ${from}.`);
      shelf.edit();
      return name;
    },
    // fief on the chosen world's five files, as mason's last save built them;
    // when the source changed since (a save with check errors writes only the
    // source), asked first whether to play the older world.
    play() {
      const world = chosenHolding(builtNames,
        (named, missing) => `${named} has no world files yet (${missing}): save it in mason first (F2).`);
      if (!world) return;
      const { name } = world;
      const newer = newerSource(name);
      const mend = 'mend what L lists in mason and save (F2), which builds them again';
      if (newer && !window.confirm(`The world files of "${name}" are older than its source (${newer} changed `
        + `since they were built): fief would play the world as it was before. To play what the source says, ${mend}.\n\n`
        + 'Play the older world files anyway?')) {
        hooks.say(`"${name}" was not played: its world files are older than its source; ${mend}.`);
        return;
      }
      hooks.run('fief', folderOf(name));
    },
    // The chosen world as one zip, NAME.world.zip (the ending by which the
    // desktop knows a packed world): its source and the five world files its
    // last save in mason built.
    async download() {
      const world = chosenHolding([...requiredSources, ...builtNames], (named, missing) =>
        `${named} cannot be given as one file yet (it has no ${missing}): open it in mason and save it (F2) first.`);
      if (!world) return;
      try {
        hooks.offer(`${world.name}.world.zip`, await window.worldZip.zipWorld(world));
      } catch (error) {
        hooks.say(`"${world.name}" cannot be packed: ${error.message}.`);
      }
    },
    // The chosen world as a site for a static game host, NAME-site.zip: the
    // page that plays it at once, made of this page's own files, as
    // `fief-world site` makes it.
    async downloadSite() {
      const world = chosenHolding(builtNames, (named, missing) =>
        `${named} has no world files yet (${missing}): open it in mason and save it (F2) first.`);
      if (!world) return;
      try {
        hooks.offer(`${world.name}-site.zip`, await window.worldZip.zipSite(world, hooks.siteFile));
      } catch (error) {
        hooks.say(`"${world.name}" cannot be made a site: ${error.message}.`);
      }
    },
    // Files from the disk as a new world: a zip (named as its folder, or as
    // typed), a source folder's (tiles.png, map.txt, items.txt, scripts.txt,
    // raw.txt if any) or the five world files (named as typed or after the
    // first free "opened world").
    async open(fileList, typed) {
      const files = [...fileList];
      if (files.length === 1 && /\.zip$/i.test(files[0].name)) {
        const tooLarge = sizeFault(files[0], window.worldZip.maxZipBytes, 'a world\'s zip');
        if (tooLarge) {
          hooks.say(`${tooLarge}. Nothing was opened.`);
          return;
        }
        let world;
        try {
          world = await window.worldZip.unzipWorld(new Uint8Array(await files[0].arrayBuffer()));
        } catch (error) {
          hooks.say(`${files[0].name}: ${error.message}. Nothing was opened.`);
          return;
        }
        const name = newName(typed || freeName(world.name));
        if (name) await keepNew(name, world.files, `"${name}" opened from ${files[0].name}.`);
        return;
      }
      const isSource = files.every((f) => sourceNames.includes(f.name.toLowerCase()));
      const isBuilt = files.every((f) => builtNames.includes(f.name.toUpperCase()));
      const have = new Set(files.map((f) => (isSource ? f.name.toLowerCase() : f.name.toUpperCase())));
      const wanted = isSource ? requiredSources : builtNames;
      const missing = wanted.filter((n) => !have.has(n));
      if (files.length === 0 || (!isSource && !isBuilt) || missing.length > 0) {
        const named = files.map((f) => f.name).join(', ') || 'nothing';
        hooks.say(`A world is one zip, a source folder's ${requiredSources.join(', ')} (and raw.txt if any), or the five `
          + `world files ${builtNames.join(', ')}; ${named} ${missing.length > 0 && (isSource || isBuilt) ? `lacks ${missing.join(', ')}` : 'is neither'}. `
          + 'Nothing was opened.');
        return;
      }
      const tooLarge = files.map((f) => sizeFault(f)).find(Boolean);
      if (tooLarge) {
        hooks.say(`${tooLarge}. Nothing was opened.`);
        return;
      }
      const name = newName(typed || freeName('opened world'));
      if (!name) return;
      const bytes = await Promise.all(files.map(async (f) => new Uint8Array(await f.arrayBuffer())));
      const world = {};
      files.forEach((f, i) => { world[isSource ? f.name.toLowerCase() : f.name.toUpperCase()] = bytes[i]; });
      await keepNew(name, world, `"${name}" opened from the disk.`);
    },
  };

  // --- the list under mason's line. The last action started there is kept
  // as `done` until it is over (the storage has taken it, or refused it);
  // `started` counts them.
  const act = (action) => {
    ++shelf.started;
    shelf.done = Promise.resolve(action());
  };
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
    b.addEventListener('click', () => act(action));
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
    act(() => shelf.open(files, typed()));
  });
  const opener = document.createElement('label');
  opener.append(' Open from the disk (a zip, a source folder\'s files or the five world files; or drop them here): ', picker);
  element.append('Worlds kept in this browser: ', select, ' ',
    button('Edit in mason', () => shelf.edit(), 'edit'), ' ',
    button('Play in fief', () => shelf.play(), 'play'), ' ',
    button('Download as one zip', () => shelf.download(), 'download'), ' ',
    button('for a game site', () => shelf.downloadSite(), 'download-site'), ' · ', nameField, ' ',
    button('New', () => shelf.make(typed()), 'new'), ' ',
    button('Rename', () => shelf.rename(typed()), 'rename'), ' ',
    button('Duplicate', () => shelf.duplicate(typed()), 'duplicate'), ' ',
    button('Delete', () => shelf.remove(), 'delete'), opener);
  // Files dropped here are a world for the shelf, not one for fief to play.
  element.addEventListener('drop', (e) => {
    e.preventDefault();
    e.stopPropagation();
    document.body.classList.remove('drop');
    const files = [...e.dataTransfer.files];
    act(() => shelf.open(files, typed()));
  });

  function refresh() {
    const all = names(), current = chosen();
    select.replaceChildren(...all.map((n) => new Option(n, n, false, n === current)));
    if (all.length === 0) select.append(new Option('(none yet: mason makes "myworld")', '', true, true));
    for (const id of ['play', 'download', 'download-site', 'rename', 'duplicate', 'delete'])
      element.querySelector(`[data-world="${id}"]`).disabled = all.length === 0;
  }

  shelf.done = Promise.resolve();
  shelf.started = 0;
  shelf.element = element;
  shelf.root = root;
  shelf.chosenFolder = chosenFolder;
  shelf.refresh = refresh;
  return shelf;
};
