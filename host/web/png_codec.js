// The page's PNG codec, for the machine's png_image (png_codec.cpp, which
// checks a file's framing, header and chunks first): fast-png decodes and
// encodes. fflate inflates the picture's data first, in small steps and no
// further than the rows the header promises, as libpng reads it: data
// beyond them is dropped unread, so a small file cannot make the page hold
// a vast picture. fast-png then decodes those rows alone.
// Loaded by page.js before a program starts; sets globalThis.suitePng.
import { decode, encode } from 'fast-png';
import { Unzlib, zlibSync } from 'fflate';

// Each step inflates to at most about a thousand times its size.
const stepBytes = 4096;

// The first `expected` bytes `stream` inflates to; throws when it holds fewer.
function inflateRows(stream, expected) {
  const rows = new Uint8Array(expected);
  let total = 0;
  const inflater = new Unzlib((piece) => {
    rows.set(piece.subarray(0, expected - total), total);
    total = Math.min(expected, total + piece.length);
  });
  try {
    for (let at = 0; at < stream.length && total < expected; at += stepBytes)
      inflater.push(stream.subarray(at, at + stepBytes), false);
    if (total < expected) inflater.push(new Uint8Array(0), true);
  } catch (error) {
    if (total < expected) throw new Error(`the picture's data cannot be inflated (${error.message})`);
  }
  if (total < expected) throw new Error('Not enough image data');
  return rows;
}

// `file` (signature, IHDR, PLTE if any, one IDAT, IEND, as png_codec.cpp
// makes it) with its IDAT holding `rows` alone.
function withRows(file, streamLength, rows) {
  const idat = file.length - 12 - (12 + streamLength);
  const data = zlibSync(rows, { level: 1 });
  const out = new Uint8Array(idat + 12 + data.length + 12);
  out.set(file.subarray(0, idat));
  new DataView(out.buffer).setUint32(idat, data.length);
  out.set([0x49, 0x44, 0x41, 0x54], idat + 4);  // IDAT; checksums are not read
  out.set(data, idat + 8);
  out.set(file.subarray(file.length - 12), idat + 12 + data.length);
  return out;
}

// The sample of pixel `x` of a row of `depth`-bit samples starting at `row`.
function sample(data, row, x, depth) {
  if (depth === 8 || depth === 16) return data[row + x];
  const bit = x * depth, shift = 8 - depth - (bit & 7);
  return (data[row + (bit >> 3)] >> shift) & ((1 << depth) - 1);
}

// The image as one index a pixel, or as red, green, blue: 16-bit samples
// keep their high byte, grey of fewer bits is scaled to the whole range, an
// index beyond the palette is black, and alpha is dropped.
function convert(png, asIndices, out) {
  const { width, height, depth, channels, data } = png;
  const palette = png.palette ?? [];
  const wide = depth === 16;
  const rowLength = depth < 8 ? Math.ceil((width * depth) / 8) : width * channels;
  const greyScale = depth < 8 ? 255 / ((1 << depth) - 1) : 1;
  let o = 0;
  for (let y = 0; y < height; ++y) {
    const row = y * rowLength;
    for (let x = 0; x < width; ++x) {
      if (depth < 8) {
        const v = sample(data, row, x, depth);
        if (asIndices) out[o++] = v;
        else if (png.palette) {
          const c = palette[v] ?? [0, 0, 0];
          out[o++] = c[0]; out[o++] = c[1]; out[o++] = c[2];
        } else {
          out[o] = out[o + 1] = out[o + 2] = v * greyScale;
          o += 3;
        }
        continue;
      }
      const at = row + x * channels;
      const take = (i) => (wide ? data[at + i] >> 8 : data[at + i]);
      if (asIndices) out[o++] = take(0);
      else if (png.palette) {
        const c = palette[take(0)] ?? [0, 0, 0];
        out[o++] = c[0]; out[o++] = c[1]; out[o++] = c[2];
      } else if (channels >= 3) {
        out[o++] = take(0); out[o++] = take(1); out[o++] = take(2);
      } else {
        out[o] = out[o + 1] = out[o + 2] = take(0);
        o += 3;
      }
    }
  }
}

let encoded = null;

globalThis.suitePng = {
  error: '',
  // The file's critical chunks (png_codec.cpp made them), the data of its
  // IDAT chunks, the length of its rows inflated; the pixels into `out`.
  // 0, or -1 with the message in `error`.
  decode(file, stream, expected, asIndices, out) {
    try {
      const png = decode(withRows(file, stream.length, inflateRows(stream, expected)), { checkCrc: false });
      convert(png, asIndices, out);
      return 0;
    } catch (error) {
      this.error = error.message || String(error);
      return -1;
    }
  },
  // Encodes one picture (channels 1 with a palette of `palette` red, green,
  // blue bytes, or 3); its length, kept for take(), or -1.
  encode(width, height, channels, data, palette) {
    try {
      const picture = { width, height, data, channels, depth: 8 };
      if (channels === 1) {
        picture.palette = [];
        for (let i = 0; i + 2 < palette.length; i += 3) picture.palette.push([palette[i], palette[i + 1], palette[i + 2]]);
      }
      encoded = encode(picture);
      return encoded.length;
    } catch (error) {
      this.error = error.message || String(error);
      return -1;
    }
  },
  take() {
    const bytes = encoded;
    encoded = null;
    return bytes;
  },
};
