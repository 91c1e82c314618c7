'use strict';
// The programs' files in the module's file system: the site's files (fetched
// at the first run), the person's own files (picked or dropped), and the
// stored sets kept in the browser's storage (limner's, and mason's worlds),
// with their downloads and uploads.
//
// window.suiteFiles(hooks) makes it once; hooks: module (the machine's
// Module: its FS and IDBFS once it runs), say(text) (a notice on the list),
// saved() (a stored set's save ended), stored() (the storage took the
// files), refused(text) (the storage refused them: why).

window.suiteFiles = (hooks) => {
  const fs = () => hooks.module.FS;
  const { say } = hooks;
  // The folders of the runs in the module's file system: the site's files,
  // the person's own files, and a stored set, mounted on the browser's own
  // storage so that it outlives the page.
  const siteFolder = (p) => `/${p.site}`, openedFolder = (p) => `/opened/${p.name}`, storedFolder = (p) => `/${p.name}`;

  // The name in `folder` that matches `name` in any case, or null.
  function findFile(folder, name) {
    if (!fs().analyzePath(folder).exists) return null;
    const found = fs().readdir(folder).find((n) => n.toUpperCase() === name.toUpperCase());
    return found ? `${folder}/${found}` : null;
  }

  // Writes `bytes` as `folder/name`, replacing the file of that name in any case.
  function putFile(folder, name, bytes) {
    fs().mkdirTree(folder);
    const old = findFile(folder, name);
    if (old && old !== `${folder}/${name}`) fs().unlink(old);
    fs().writeFile(`${folder}/${name}`, bytes);
  }

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  // The files packaged with the page (fief's demo world), fetched at the first run.
  async function siteFiles(p) {
    const folder = siteFolder(p);
    if (!findFile(folder, p.files[p.files.length - 1])) {
      const files = await Promise.all(p.files.map((name) => fetchBytes(`${p.site}/${name}`)));
      p.files.forEach((name, i) => putFile(folder, name, files[i]));
    }
    return folder;
  }

  // Picked or dropped files sorted by the names a program opens; null with a
  // notice when one of them is not among `names`, or one of `names` is missing
  // and `all` are wanted.
  function sortFiles(fileList, names, what, all) {
    const byName = new Map();
    for (const file of fileList) {
      const name = file.name.toUpperCase();
      if (!names.includes(name)) {
        say(`${file.name} is not one of ${what}'s files (${names.join(', ')}); nothing was opened.`);
        return null;
      }
      byName.set(name, file);
    }
    const missing = names.filter((n) => !byName.has(n));
    if (byName.size === 0 || (all && missing.length > 0)) {
      say(`${what} needs ${all ? 'all of ' : ''}${names.join(', ')}; missing: ${missing.join(', ')}. Nothing was opened.`);
      return null;
    }
    return byName;
  }

  // Whether one of the sorted files is larger than the tools read (the notice
  // says which), judged before any of them is read.
  function tooLarge(files) {
    const fault = [...files.values()].map((f) => window.worldZip.sizeFault(f)).find(Boolean);
    if (fault) say(`${fault}; nothing was opened.`);
    return Boolean(fault);
  }

  // Files of the person's own (a fief world): all of them, read whole into
  // the program's folder for them, which is returned; null when they are not
  // the program's (the notice says why).
  async function openFiles(p, fileList) {
    const files = sortFiles(fileList, p.files, p.noun, true);
    if (!files || tooLarge(files)) return null;
    const bytes = await Promise.all(p.files.map(async (n) => new Uint8Array(await files.get(n).arrayBuffer())));
    const folder = openedFolder(p);
    if (fs().analyzePath(folder).exists)
      for (const n of fs().readdir(folder)) if (n !== '.' && n !== '..') fs().unlink(`${folder}/${n}`);
    p.files.forEach((name, i) => putFile(folder, name, bytes[i]));
    say('');
    return folder;
  }

  // The stored sets (limner's) in the browser's storage (IndexedDB through the
  // module's IDBFS), one folder a program. The module's file system holds the set while the page is open;
  // the storage takes it whole at every fsync of a save (the module's fsync
  // there is a sync of the mount) and again after every file closed or
  // renamed in the folder. A save that the storage refuses loses nothing: the set in the
  // page still has it (the downloads offer it), and the storage keeps the
  // last set it took whole.
  const store = {
    ready: false,
    pending: null,
    failure: '',
    // `folders`: the folders kept there.
    async mount(folders) {
      const { FS, IDBFS } = hooks.module;
      for (const folder of folders) {
        FS.mkdirTree(folder);
        FS.mount(IDBFS, {}, folder);
      }
      await this.sync(true);
      // A save cut short (the page closed between writing and renaming) left
      // its temporary file (limner's .NAME.tmp, mason's .NAME.save-XXXXXXXX);
      // the file it was to replace is whole.
      const dropTemporaries = (folder) => {
        for (const name of FS.readdir(folder)) {
          const path = `${folder}/${name}`;
          if (/^\..*(\.tmp|\.save-[0-9a-f]{8})$/.test(name)) FS.unlink(path);
          else if (name !== '.' && name !== '..' && FS.isDir(FS.stat(path).mode)) dropTemporaries(path);
        }
      };
      folders.forEach(dropTemporaries);
      this.ready = true;
      // Written through at each file the programs close or rename there.
      const close = FS.close, rename = FS.rename;
      // The programs name their files relative to the folder they run in.
      const inStore = (path) => {
        const absolute = path.startsWith('/') ? path : `${FS.cwd()}/${path}`;
        return folders.some((folder) => absolute.startsWith(`${folder}/`));
      };
      FS.close = (stream) => {
        const path = stream.path;
        close(stream);
        if (path && inStore(path)) this.persistSoon();
      };
      FS.rename = (from, to) => {
        rename(from, to);
        if (inStore(String(to))) {
          hooks.saved();  // a stored set's saves (limner's) end in a rename
          this.persistSoon();
        }
      };
    },
    sync(populate) {
      return new Promise((resolve, reject) => fs().syncfs(populate, (error) => (error ? reject(error) : resolve())));
    },
    persistSoon() {
      if (!this.pending) this.pending = new Promise((resolve) => setTimeout(resolve, 0)).then(() => this.persist());
    },
    async persist() {
      this.pending = null;
      try {
        await this.sync(false);
        this.failure = '';
        hooks.stored();
      } catch (error) {
        this.failure = `The browser did not store ${hooks.keptBy().map((name) => `${name}'s`).join(' or ')} files (${error}): `
          + 'it keeps the last ones it took; the new ones are still in this page: download them to keep them.';
        say(this.failure);
        hooks.refused(this.failure);
      }
    },
    async persistNow() {
      if (!this.ready) return;
      if (this.pending) await this.pending;
      await this.persist();
    },
  };

  // The stored set, or the site's starter set when the browser keeps none of its files.
  async function storedSet(p) {
    if (!store.ready) throw new Error(`the browser's storage for ${p.name} is not available`);
    const folder = storedFolder(p);
    if (!p.files.some((n) => findFile(folder, n))) {
      const files = await Promise.all(p.files.map((n) => fetchBytes(`${p.site}/${n}`)));
      p.files.forEach((name, i) => putFile(folder, name, files[i]));
      await store.persistNow();
    }
    return folder;
  }

  // `bytes` as a download of the file `name`.
  function offerDownload(name, bytes) {
    window.suiteOfferDownload(name, bytes);
  }

  function download(p, name) {
    const path = store.ready && findFile(storedFolder(p), name);
    if (!path) {
      say(`There is no ${name} yet: ${p.name} makes its files at its first start.`);
      return;
    }
    offerDownload(name, fs().readFile(path));
  }

  // Files of a stored set (limner's) from the person's disk: any of them,
  // replacing the stored ones of the same names.
  async function upload(p, fileList) {
    const files = sortFiles(fileList, p.files, p.name, false);
    if (!files || tooLarge(files)) return;
    if (!store.ready) {
      say(`The browser's storage for ${p.name} is not available.`);
      return;
    }
    const entries = await Promise.all([...files].map(async ([n, f]) => [n, new Uint8Array(await f.arrayBuffer())]));
    for (const [name, bytes] of entries) putFile(storedFolder(p), name, bytes);
    await store.persistNow();
    if (!store.failure) say(`${p.name}'s ${entries.map(([n]) => n).join(', ')} replaced.`);
  }

  return {
    storedFolder, putFile, fetchBytes, siteFiles, storedSet, openFiles, offerDownload, download, upload,
    mount: (folders) => store.mount(folders),
    persistNow: () => store.persistNow(),
    get ready() { return store.ready; },
    // Whether the browser keeps what is stored (it took the last of it).
    get kept() { return store.ready && !store.failure; },
  };
};
