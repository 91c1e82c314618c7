'use strict';
// A world as one file, on the page: the zip `fief-world pack` writes and
// `fief-world unpack` reads (fief/source/world_pack.*), here over zip.js
// (window.zip) and pako (window.pako), both pinned in package.json. A folder
// of the world's name holds its source (tiles.png, map.txt, items.txt,
// scripts.txt, raw.txt if any), its five built files and its recordings
// (plays/NAME.keys, by name), in that order, every entry dated noon on
// 1 January 1980 and marked a plain file (mode 644).
// Reading trusts nothing in the zip and judges its entries by the tool's
// rules, in the tool's words (names, kinds, the world's files, sizes). On
// the zip's own structure each library judges for itself: libzip refuses a
// local header whose date or version disagrees with the central directory,
// zip.js one whose flags do; neither lets a changed byte through, as every
// entry's checksum is checked.
//
// The same world gives the same bytes as the tool's: pako is zlib's deflate
// ported, and at libzip's settings (level 9, the largest memory level, no
// zlib header) it gives zlib's stream byte for byte; zip.js writes it as it
// is, with the headers libzip writes.
//
//   await worldZip.zipWorld({ name, files: { 'map.txt': Uint8Array, …, 'plays/NAME.keys': … } })  → Uint8Array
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

  // Compressed data is read a few KiB at a time, so that a stream which
  // expands beyond what its entry declares is stopped within a few MiB.
  zip.configure({ useWebWorkers: false, chunkSize: 4096 });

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

    const writer = new zip.ZipWriter(new zip.Uint8ArrayWriter(), {
      keepOrder: true, dataDescriptor: false, extendedTimestamp: false, msDosCompatible: false,
      lastModDate: fixedDate(), externalFileAttributes: fileAttributes, versionMadeBy: madeBy,
    });
    for (const name of [...worldFiles, ...plays]) {
      if (!(name in files)) continue;
      const bytes = files[name];
      await writer.add(`${world.name}/${name}`, new zip.Uint8ArrayReader(pako.deflateRaw(bytes, deflateSettings)), {
        passThrough: true, compressionMethod: 8, level: deflateSettings.level,
        crc32: crc32(bytes), uncompressedSize: bytes.length,
      });
    }
    return writer.close();
  }

  // The zip's checksum of an entry's bytes (CRC-32, reflected, as zlib's).
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }

  // Keeps what an entry expands to, and never more than one byte beyond
  // what it declares.
  class BoundedWriter extends zip.Writer {
    constructor(declared) {
      super();
      this.declared = declared;
      this.bytes = new Uint8Array(declared + 1);
      this.got = 0;
    }

    writeUint8Array(chunk) {
      const room = this.bytes.length - this.got;
      this.bytes.set(chunk.subarray(0, room), this.got);
      this.got += Math.min(room, chunk.length);
      if (this.got > this.declared) throw new Refusal('longer than declared');
    }

    getData() { return this.bytes.subarray(0, this.got); }
  }

  async function readEntry(entry, path, declared) {
    const writer = new BoundedWriter(declared);
    let failure = null;
    try {
      // The local header's name too: no checksum covers names, and a
      // recording's may be any (libzip compares them as it opens the zip).
      await entry.getData(writer, { checkSignature: true, checkLocalFilename: true });
    } catch (error) {
      failure = error instanceof Error ? error : new Error(String(error));
    }
    // zip.js stops a stream at its first chunk beyond the declared size; a
    // stream that ends short fails its checksum.
    const why = failure ? failure.message : '';
    const over = writer.got > declared || why === zip.ERR_INVALID_UNCOMPRESSED_SIZE;
    const short = !over && writer.got < declared && (!failure || why === zip.ERR_INVALID_CRC32);
    if (over || short)
      throw new Refusal(`${shown(path)} holds ${over ? 'more' : 'fewer'} than the ${declared} bytes it declares`);
    if (failure) throw new Refusal(`${shown(path)} cannot be read: ${why}`);
    return writer.getData();
  }

  async function unzipWorld(bytes) {
    if (bytes.length > maxZipBytes)
      throw new Refusal(`is ${bytes.length} bytes long; a world's zip has at most ${mebibytes(maxZipBytes)}`);
    // Names are judged here, by the tool's rules and with its words.
    const reader = new zip.ZipReader(new zip.Uint8ArrayReader(bytes), { filenameValidation: 'tolerant' });
    const entries = [];
    try {
      for await (const entry of reader.getEntriesGenerator()) {
        entries.push(entry);
        if (entries.length > maxEntries) throw new Refusal(`holds more than ${maxEntries} entries; a world has at most ${maxEntries}`);
      }
    } catch (error) {
      if (error instanceof Refusal) throw error;
      throw new Refusal(`not a zip a world can come from: ${error && error.message ? error.message : error}`);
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
      files.push({ entry, file, size: entry.uncompressedSize });
    }
    const plays = files.filter(({ file }) => isPlay(file)).length;
    if (plays > maxPlays) throw new Refusal(`holds ${plays} recordings; a world has at most ${maxPlays}`);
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
    await reader.close();
    const world = { name, files: {} };
    for (const file of worldFiles) if (file in contents) world.files[file] = contents[file];
    for (const file of Object.keys(contents).filter(isPlay).sort()) world.files[file] = contents[file];
    return world;
  }

  window.worldZip = {
    sourceNames, builtNames, maxFileBytes, maxWorldBytes, maxZipBytes, Refusal, nameFault, isPlay, zipWorld, unzipWorld,
  };
})();
