'use strict';
// A link that plays a world: `?world=ADDRESS` on the page's address names a
// world's zip (an address ending in .zip, as fief-world pack writes it) or a
// folder holding its five built files, on the page's own site or on another
// site that lets other sites' pages read it. Every failure says which file
// and what is wrong.
//
//   await worldLink.load(address)  → { name, files: { 'WORLD.PAL': Uint8Array, … } }: the
//     world's name (a zip's folder, or the folder's last name) and its files (a zip's all, a
//     folder's five built ones), or throws an Error whose message names the file (its full address)

(() => {
  // The largest file a world may hold (as in its zip), and the largest zip.
  const { maxFileBytes, maxZipBytes } = worldZip;

  // The response's body, refused once it grows beyond `limit` bytes (a
  // Content-Length that says so is refused before any of it is read).
  async function fetchCapped(url, limit) {
    let response;
    try {
      response = await fetch(url);
    } catch (error) {
      throw new Error(`${url}: could not be fetched: the site cannot be reached, or does not let pages of `
        + `other sites read it (${error.message})`);
    }
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText || 'refused'}`);
    const tooLarge = () => new Error(`${url}: larger than ${limit >> 20} MiB, more than a world's file may have`);
    if (Number(response.headers.get('Content-Length')) > limit) throw tooLarge();
    if (!response.body) return new Uint8Array(0);  // an answer without a body (204)
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        reader.cancel();
        throw tooLarge();
      }
      chunks.push(value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  async function load(address) {
    if (address.trim() === '') throw new Error('the link names no world (nothing after ?world=)');
    let url;
    try {
      url = new URL(address, location.href);
    } catch {
      throw new Error(`"${address}" is not an address`);
    }
    if (url.protocol !== 'http:' && url.protocol !== 'https:')
      throw new Error(`${url}: only a world on a web site (http or https) can be played from a link`);

    if (/\.zip$/i.test(url.pathname)) {
      const bytes = await fetchCapped(url.href, maxZipBytes);
      let world;
      try {
        world = await worldZip.unzipWorld(bytes);
      } catch (error) {
        throw new Error(`${url}: ${error.message}`);
      }
      return world;
    }

    const folder = url.pathname.endsWith('/') ? url : new URL(`${url.pathname}/`, url);
    const names = worldZip.builtNames;
    const got = await Promise.allSettled(names.map((name) => fetchCapped(new URL(name, folder).href, maxFileBytes)));
    const failed = got.find((result) => result.status === 'rejected');
    if (failed) throw failed.reason;  // the first file in the world's order that failed
    const files = {};
    names.forEach((name, i) => { files[name] = got[i].value; });
    const last = folder.pathname.split('/').filter(Boolean).pop() ?? '';
    let name = last;
    try {
      name = decodeURIComponent(last);
    } catch {
      // an escape that is none: the name as it stands
    }
    return { name, files };
  }

  window.worldLink = { load };
})();
