'use strict';
// A world as one file, on the page: the zip `fief-world pack` writes and
// `fief-world unpack` reads (fief/source/world_pack.*), here over zip.js
// (window.zip) and pako (window.pako), both pinned in package.json. A folder
// of the world's name holds its source (tiles.png, map.txt, items.txt,
// scripts.txt, raw.txt if any), its five built files and its recordings
// (plays/NAME.keys, by name), in that order, every entry dated noon on
// 1 January 1980 and marked a plain file (mode 644).
// Reading trusts nothing in the zip and judges it as the tool does, in the
// tool's words where the fault is the world's (names, kinds, the world's
// files, methods, sizes, checksums). The zip's structure is held to what
// libzip holds it to: zip.js at its strictest refuses bytes before or after
// the zip, a central directory whose offset, size or count lies, and a local
// header whose name, flags, method, sizes or checksum differ from its
// directory entry's; here a local header is also held to its entry's date
// and version, and to its sizes where it gives none and promises no data
// descriptor.
//
// The same world gives the same bytes as the tool's: pako is zlib's deflate
// ported, and at libzip's settings (level 9, the largest memory level, no
// zlib header) it gives zlib's stream byte for byte; zip.js writes it as it
// is, with the headers libzip writes.
//
//   await worldZip.zipWorld({ name, files: { 'map.txt': Uint8Array, …, 'plays/NAME.keys': … } })  → Uint8Array
//   await worldZip.zipSite({ name, files }, siteFile)  → Uint8Array, the world as a site
//   await worldZip.unzipWorld(Uint8Array)  → { name, files }, or throws a worldZip.Refusal
//     saying what is wrong (an entry's name first, where it is one entry's fault)

(() => {
  const sourceNames = ['tiles.png', 'map.txt', 'items.txt', 'scripts.txt', 'raw.txt'];
  const requiredSources = sourceNames.slice(0, 4);
  const builtNames = ['WORLD.PAL', 'WORLD.TIL', 'WORLD.INV', 'WORLD.SCR', 'WORLD.000'];
  const worldFiles = [...sourceNames, ...builtNames];

  const mebibyte = 1 << 20;
  // Unpacked, no file may be larger than this, nor all of them together
  // larger than the total: far beyond any world, far below a zip bomb.
  const maxFileBytes = 16 * mebibyte, maxWorldBytes = 48 * mebibyte;
  // A zip larger than this cannot hold a world within those limits.
  const maxZipBytes = 64 * mebibyte;
  // The largest file the tools read whole (fief-world, mason, limner-files):
  // a file picked on the page beyond it is refused before a byte is read.
  const maxReadBytes = 64 * mebibyte;
  // How libzip compresses and marks each entry: made by Unix, to version
  // 6.3 of the zip format.
  const deflateSettings = { level: 9, memLevel: 9 };
  const madeBy = (3 << 8) | 63;
  // A world has at most ten files and maxPlays recordings, and a zip tool
  // may add the folder itself and its plays folder.
  const maxPlays = 64;
  const maxEntries = 10 + maxPlays + 2;
  const maxNameLength = 64;

  const unixSystem = 3;
  const typeBits = 0o170000, regularFile = 0o100000, folderType = 0o040000, linkType = 0o120000;
  // As the tool writes them: noon on 1 January 1980 in every entry's date
  // fields, whatever the zone (zip.js writes a date's local time, so the
  // date is made anew in the zone of the moment), and a plain file.
  const fixedDate = () => new Date(1980, 0, 1, 12, 0, 0);
  const fileAttributes = ((regularFile | 0o644) << 16) >>> 0;

  zip.configure({ useWebWorkers: false });

  // Entries may be stored or deflated, as every unpacker reads them.
  const stored = 0, deflated = 8;

  class Refusal extends Error {}
  Refusal.prototype.name = 'Refusal';

  const encoder = new TextEncoder();

  // At most 24 bytes of a name, in quotes, with anything but printable ASCII
  // escaped: what a zip says is shown, never trusted as text.
  function shown(text) {
    const bytes = encoder.encode(text);
    let out = '"';
    for (const c of bytes.subarray(0, 24)) {
      if (c === 0x22 || c === 0x5c) out += `\\${String.fromCharCode(c)}`;
      else if (c >= 0x20 && c < 0x7f) out += String.fromCharCode(c);
      else out += `\\x${c.toString(16).padStart(2, '0')}`;
    }
    return `${out}${bytes.length > 24 ? '…' : ''}"`;
  }

  // A name that is safe as a folder everywhere; '' when it is one.
  function nameFault(name) {
    if (name === '') return 'a world needs a name';
    if (encoder.encode(name).length > maxNameLength) return `${shown(name)} is longer than 64 characters`;
    if (name[0] === '.' || name[0] === ' ') return `${shown(name)} starts with a dot or a space`;
    if (!/^[A-Za-z0-9 \-_.+()]*$/.test(name))
      return `${shown(name)} is not a world's name: letters, digits, space and - _ . + ( ) only`;
    return '';
  }

  // A recording's path in the world's folder, plays/NAME.keys, NAME safe as
  // a world's name is.
  const isPlay = (file) => /^plays\/[^/\\]*\.keys$/.test(file) && !nameFault(file.slice(6, -5));

  // The parts of an entry's name, split at either slash, as an unpacker on
  // any system would see them.
  const partsOf = (name) => name.split(/[/\\]/);

  // What is wrong with one entry's name and kind; '' when it may be one of
  // the world's files (or the world's folder itself).
  function entryFault(name, isLink, isOther) {
    if (name === '') return 'an entry without a name';
    if (name[0] === '/' || name[0] === '\\' || name[1] === ':') return `${shown(name)} is an absolute path`;
    if (partsOf(name).includes('..')) return `${shown(name)} leads out of its folder (..)`;
    if (isLink) return `${shown(name)} is a link`;
    if (isOther) return `${shown(name)} is not a regular file`;
    return '';
  }

  const mebibytes = (bytes) => `${Math.floor(bytes / mebibyte)} MiB`;

  // What is wrong with the size of a picked file (a File, or anything with a
  // name and a size), before any of it is read: '' when nothing.
  function sizeFault(file, limit = maxReadBytes, what = 'a file the programs read') {
    return file.size > limit ? `${file.name} is ${file.size} bytes, more than the ${mebibytes(limit)} ${what} may have` : '';
  }

  async function zipWorld(world) {
    const fault = nameFault(world.name);
    if (fault) throw new Refusal(fault);
    const files = world.files;
    for (const name of Object.keys(files))
      if (!worldFiles.includes(name) && !isPlay(name)) throw new Refusal(`${shown(name)} is not one of a world's files`);
    const plays = Object.keys(files).filter(isPlay).sort();
    if (plays.length > maxPlays) throw new Refusal(`holds ${plays.length} recordings; a world has at most ${maxPlays}`);
    for (const name of [...requiredSources, ...builtNames])
      if (!(name in files)) throw new Refusal(`the world has no ${name}`);
    return zipFiles([...worldFiles, ...plays].filter((name) => name in files)
      .map((name) => [`${world.name}/${name}`, files[name]]));
  }

  // A zip of the entries [path, bytes] in their order, as the tool's zipFiles
  // makes it: the same entries give the same bytes.
  async function zipFiles(entries) {
    const writer = new zip.ZipWriter(new zip.Uint8ArrayWriter(), {
      keepOrder: true, dataDescriptor: false, extendedTimestamp: false, msDosCompatible: false,
      lastModDate: fixedDate(), externalFileAttributes: fileAttributes, versionMadeBy: madeBy,
    });
    for (const [path, bytes] of entries) {
      await writer.add(path, new zip.Uint8ArrayReader(pako.deflateRaw(bytes, deflateSettings)), {
        passThrough: true, compressionMethod: 8, level: deflateSettings.level,
        crc32: crc32(bytes), uncompressedSize: bytes.length,
      });
    }
    return writer.close();
  }

  // The world as a site for a static game host, as `fief-world site` makes
  // it (fief/source/world_site.*): index.html, the page of one world
  // (play.html) with the world's name in it, the files it loads as
  // player-files.txt lists them, then the five built files in world/.
  // `siteFile(path)` gives a file of the built page's site.
  async function zipSite(world, siteFile) {
    const fault = nameFault(world.name);
    if (fault) throw new Refusal(fault);
    for (const name of builtNames)
      if (!(name in world.files)) throw new Refusal(`the world has no ${name}`);
    const text = (bytes) => new TextDecoder().decode(bytes);
    const index = new TextEncoder().encode(text(await siteFile('play.html')).replaceAll('@WORLD_NAME@', world.name));
    const listed = text(await siteFile('player-files.txt')).split('\n').filter((line) => line !== '');
    const entries = [['index.html', index]];
    for (const path of listed) entries.push([path, await siteFile(path)]);
    for (const name of builtNames) entries.push([`world/${name}`, world.files[name]]);
    // What the service worker keeps, keyed by the hash of every entry's path and bytes.
    let crc = 0;
    for (const [path, bytes] of entries) crc = crc32(bytes, crc32(new Uint8Array([0]), crc32(new TextEncoder().encode(path), crc)));
    const kept = entries.map(([path]) => `"${path}"`).join(',\n  ');
    const build = crc.toString(16).padStart(8, '0');
    entries.push(['offline.json', new TextEncoder().encode(`{"build": "${build}", "files": [\n  ${kept}\n]}\n`)]);
    return zipFiles(entries);
  }

  // The zip's checksum of an entry's bytes (CRC-32, reflected, as zlib's).
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  // `crc`: the checksum so far, carried on over `bytes`.
  function crc32(bytes, crc = 0) {
    let c = (crc ^ 0xffffffff) >>> 0;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  // What zip.js finds wrong with the zip's structure, in the tool's words
  // for it (an ambiguity's reason given).
  const notAZip = (error) => new Refusal(`not a zip a world can come from: ${error && error.message ? error.message : error}`
    + `${error && error.reason ? ` (${error.reason})` : ''}`);

  // What the local header zip.js has read says against the entry's directory
  // record, beyond what zip.js compares itself; '' when nothing.
  function localFault(entry) {
    const local = entry.localDirectory;
    if (!local || local.rawLastModDate === undefined) return '';
    if (local.rawLastModDate !== entry.rawLastModDate) return 'date';
    if (local.version > entry.version) return 'version';
    const sizes = local.crc32 || local.compressedSize || local.uncompressedSize;
    if (!local.bitFlag.dataDescriptor && !sizes && (entry.signature || entry.compressedSize || entry.uncompressedSize))
      return 'crc32 or sizes';
    return '';
  }

  // A deflated stream expanded to at most one byte beyond what it declares,
  // so that one which expands further is caught without expanding it further.
  function inflated(data, declared, path) {
    const bytes = new Uint8Array(declared + 1);
    let got = 0;
    const inflater = new pako.Inflate({ raw: true, chunkSize: 65536 });
    inflater.onData = (chunk) => {
      const room = bytes.length - got;
      bytes.set(chunk.subarray(0, room), got);
      got += Math.min(room, chunk.length);
      if (got > declared) throw new Refusal(`${shown(path)} holds more than the ${declared} bytes it declares`);
    };
    inflater.push(data, true);
    if (inflater.err) throw new Refusal(`${shown(path)} cannot be read: ${inflater.msg || 'invalid compressed data'}`);
    return bytes.subarray(0, got);
  }

  // What the end of the central directory says against the zip, beyond what
  // zip.js compares itself (it reads only the total of entries, lets a
  // comment run past the end and takes a disk of a split zip for a whole
  // one); '' when nothing.
  function endFault(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    for (let at = bytes.length - 22; at >= 0; --at) {
      if (view.getUint32(at, true) !== 0x06054b50) continue;
      if (at + 22 + view.getUint16(at + 20, true) !== bytes.length) return 'its comment\'s length';
      if (view.getUint16(at + 4, true) !== 0 || view.getUint16(at + 6, true) !== 0) return 'a disk of a split zip';
      if (view.getUint16(at + 8, true) !== view.getUint16(at + 10, true)) return 'its count of entries';
      return '';
    }
    return '';
  }

  async function readEntry(entry, path, declared) {
    let data;
    try {
      // The entry's data as it lies in the zip (its local header checked on
      // the way), expanded here.
      data = await entry.getData(new zip.Uint8ArrayWriter(), { passThrough: true });
    } catch (error) {
      if (error && error.message === zip.ERR_AMBIGUOUS_ARCHIVE) throw notAZip(error);
      throw new Refusal(`${shown(path)} cannot be read: ${error && error.message ? error.message : error}`);
    }
    const mismatch = localFault(entry);
    if (mismatch)
      throw notAZip({ message: zip.ERR_AMBIGUOUS_ARCHIVE, reason: `mismatched local file header (${mismatch})` });
    const bytes = entry.compressionMethod === stored ? data : inflated(data, declared, path);
    if (bytes.length !== declared)
      throw new Refusal(`${shown(path)} holds ${bytes.length > declared ? 'more' : 'fewer'} than the ${declared} bytes it declares`);
    if (crc32(bytes) !== entry.signature)
      throw new Refusal(`${shown(path)} does not match its checksum (CRC-32): the zip is damaged`);
    return bytes;
  }

  // The zip's entries as zip.js lists them, at most one more than a world may have.
  async function entriesOf(bytes, strictness) {
    const reader = new zip.ZipReader(new zip.Uint8ArrayReader(bytes), { strictness, filenameValidation: 'tolerant' });
    const entries = [];
    for await (const entry of reader.getEntriesGenerator()) {
      entries.push(entry);
      if (entries.length > maxEntries) throw new Refusal(`holds more than ${maxEntries} entries; a world has at most ${maxEntries}`);
    }
    return entries;
  }

  async function unzipWorld(bytes) {
    if (bytes.length > maxZipBytes)
      throw new Refusal(`is ${bytes.length} bytes long; a world's zip has at most ${mebibytes(maxZipBytes)}`);
    // Names are judged here, by the tool's rules and with its words. zip.js
    // at its strictest refuses a name twice as it lists the entries; listed
    // once more without that, the entries below name the file that is twice.
    let entries, twice = null;
    try {
      entries = await entriesOf(bytes, 'strict');
    } catch (error) {
      if (error instanceof Refusal) throw error;
      if (!error || error.reason !== 'duplicate filename') throw notAZip(error);
      twice = error;
      try {
        entries = await entriesOf(bytes, 'balanced');
      } catch (again) {
        throw again instanceof Refusal ? again : notAZip(again);
      }
    }
    if (entries.length === 0) throw new Refusal('holds no files');

    // First every name and kind, then the sizes, and only then the contents.
    let name = '';
    const files = [];
    const seen = new Set();
    for (const entry of entries) {
      const path = entry.filename;
      const system = entry.versionMadeBy >> 8;
      const type = system === unixSystem ? (entry.externalFileAttributes >>> 16) & typeBits : 0;
      const folder = path.endsWith('/');
      const other = type !== 0 && type !== regularFile && !(folder && type === folderType);
      const fault = entryFault(path, type === linkType, other);
      if (fault) throw new Refusal(fault);

      const parts = partsOf(folder ? path.slice(0, -1) : path);
      if (parts.length === 1 && !folder)
        throw new Refusal(`${shown(path)} lies outside a folder; a world's files lie in a folder of its name`);
      if (name === '') name = parts[0];
      if (parts[0] !== name) throw new Refusal(`${shown(path)} lies outside the world's folder ${shown(name)}`);
      const nameWrong = nameFault(name);
      if (nameWrong) throw new Refusal(nameWrong);
      if (folder && parts.length === 1) continue;  // the folder itself
      if (folder && parts.length === 2 && parts[1] === 'plays') continue;  // the plays folder
      const file = parts.slice(1).join('/');
      const play = parts.length === 3 && !folder && isPlay(file);
      if (!play && (parts.length !== 2 || folder || !worldFiles.includes(parts[1])))
        throw new Refusal(`${shown(path)} is none of a world's files`);
      if (seen.has(file)) throw new Refusal(`${shown(path)} is there twice`);
      seen.add(file);
      if (entry.encrypted) throw new Refusal(`${shown(path)} is encrypted`);
      if (entry.compressionMethod !== stored && entry.compressionMethod !== deflated)
        throw new Refusal(`${shown(path)} is compressed by method ${entry.compressionMethod}; a world's zip holds its files stored or deflated`);
      files.push({ entry, file, size: entry.uncompressedSize });
    }
    const plays = files.filter(({ file }) => isPlay(file)).length;
    if (plays > maxPlays) throw new Refusal(`holds ${plays} recordings; a world has at most ${maxPlays}`);
    if (twice) throw notAZip(twice);
    const endWrong = endFault(bytes);
    if (endWrong) throw notAZip({ message: zip.ERR_AMBIGUOUS_ARCHIVE, reason: `mismatched end of central directory (${endWrong})` });
    for (const required of [...requiredSources, ...builtNames])
      if (!seen.has(required)) throw new Refusal(`has no ${name ? `${name}/` : ''}${required}`);

    let total = 0;
    for (const { file, size } of files) {
      if (size > maxFileBytes)
        throw new Refusal(`${shown(`${name}/${file}`)} would unpack to ${size} bytes, more than the ${mebibytes(maxFileBytes)} a world's file may have`);
      total += size;
    }
    if (total > maxWorldBytes)
      throw new Refusal(`would unpack to ${total} bytes, more than the ${mebibytes(maxWorldBytes)} a world may have`);

    const contents = {};
    for (const { entry, file, size } of files) contents[file] = await readEntry(entry, `${name}/${file}`, size);
    const world = { name, files: {} };
    for (const file of worldFiles) if (file in contents) world.files[file] = contents[file];
    for (const file of Object.keys(contents).filter(isPlay).sort()) world.files[file] = contents[file];
    return world;
  }

  window.worldZip = {
    sourceNames, builtNames, maxFileBytes, maxWorldBytes, maxZipBytes, maxReadBytes, Refusal, nameFault, sizeFault,
    isPlay, zipWorld, zipSite, unzipWorld,
  };
})();
