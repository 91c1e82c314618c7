'use strict';
// The page's worlds beyond fief's demo: mason's shelf of worlds kept in the
// browser (world_shelf.js, made at its first use, when the module's file
// system is there), and the world of the page's link (?world=, world_link.js)
// played in fief.
//
// window.suiteWorlds(hooks) makes it once; hooks: module (the machine's
// Module), files (files.js), say(text), run(program, folder), showList() (the
// list, when the linked world cannot be played).

window.suiteWorlds = (hooks) => {
  const { files } = hooks;
  // fief's folder for the world of the page's link.
  const linkedFolder = '/linked/fief';
  let shelf = null;

  function worldShelf() {
    shelf ??= window.suiteWorldShelf({
      fs: hooks.module.FS,
      say: hooks.say,
      run: hooks.run,
      persist: () => files.persistNow(),
      kept: () => files.kept,
      offer: files.offerDownload,
      siteFile: files.fetchBytes,
    });
    return shelf;
  }

  // fief on the world the link names, and above the list a button that plays
  // it again (fief's own button plays the demo) and one that copies it into
  // mason's shelf and opens it there (the copy made once, opened again after);
  // for a world that cannot be loaded, the reason there instead.
  async function playLinked(fief, address) {
    const told = document.getElementById('world-link');
    told.hidden = false;
    told.textContent = `Loading the world at ${address}…`;
    let loaded;
    try {
      loaded = await window.worldLink.load(address);
    } catch (error) {
      told.classList.add('failed');
      told.textContent = `The world of this page's link cannot be played: ${error.message}`;
      console.log(told.textContent);
      hooks.showList();
      return;
    }
    for (const name of fief.files) files.putFile(linkedFolder, name, loaded.files[name]);
    const button = (id, label, action) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.id = id;
      b.textContent = label;
      b.addEventListener('click', action);
      return b;
    };
    let copy = null;
    const edit = async () => {
      const shelf = worldShelf();
      if (copy && shelf.names().includes(copy)) shelf.edit(copy);
      else copy = await shelf.adopt(loaded.name, loaded.files, address);
    };
    told.textContent = `This page's link plays the world at ${address} in fief: `;
    told.append(button('play-linked', 'play it again', () => hooks.run(fief.name, linkedFolder)), ' ',
      button('edit-linked', 'edit in mason', edit));
    hooks.run(fief.name, linkedFolder);
  }

  return {
    shelf: worldShelf,
    // The shelf, if it has been made.
    get made() { return shelf; },
    linkedFolder,
    // The button that plays the linked world again, if there is one.
    playAgainButton: () => document.getElementById('play-linked'),
    playLinked,
    // Whether `folder` is one of the shelf's worlds.
    holds: (folder) => Boolean(shelf && folder?.startsWith(`${shelf.root}/`)),
  };
};
