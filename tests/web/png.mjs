// Decodes the PNG files the browser's screenshots come as (8 bits a channel, grey, RGB or
// RGBA, not interlaced) into RGBA pixels, so the tests read what the page showed without a
// picture library.
import { inflateSync } from 'node:zlib';

const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const channelsOf = { 0: 1, 2: 3, 4: 2, 6: 4 };

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Returns { width, height, rgba } or throws on anything it does not read.
export function decodePng(bytes) {
  const data = Buffer.from(bytes);
  if (data.length < 8 || !data.subarray(0, 8).equals(signature)) throw new Error('not a PNG file');
  let width = 0, height = 0, depth = 0, colourType = -1, interlace = 0;
  const compressed = [];
  for (let at = 8; at + 8 <= data.length;) {
    const length = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    if (at + 12 + length > data.length) throw new Error(`PNG chunk ${type} runs past the end`);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colourType = body[9];
      interlace = body[12];
    } else if (type === 'IDAT') {
      compressed.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const channels = channelsOf[colourType];
  if (!width || !height || depth !== 8 || !channels || interlace !== 0) {
    throw new Error(`PNG form not read here: ${width}x${height}, depth ${depth}, ` +
                    `colour type ${colourType}, interlace ${interlace}`);
  }
  const raw = inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  if (raw.length < height * (stride + 1)) throw new Error('PNG pixel data is short');
  const rows = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const source = y * (stride + 1) + 1;
    const row = y * stride, above = row - stride;
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[row + x - channels] : 0;
      const up = y > 0 ? rows[above + x] : 0;
      const upLeft = y > 0 && x >= channels ? rows[above + x - channels] : 0;
      let predicted;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = left; break;
        case 2: predicted = up; break;
        case 3: predicted = (left + up) >> 1; break;
        case 4: predicted = paeth(left, up, upLeft); break;
        default: throw new Error(`PNG row ${y} has filter ${filter}`);
      }
      rows[row + x] = (raw[source + x] + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let n = 0; n < width * height; ++n) {
    const p = n * channels;
    const grey = channels <= 2;
    rgba[n * 4] = rows[p];
    rgba[n * 4 + 1] = grey ? rows[p] : rows[p + 1];
    rgba[n * 4 + 2] = grey ? rows[p] : rows[p + 2];
    rgba[n * 4 + 3] = channels === 4 ? rows[p + 3] : channels === 2 ? rows[p + 1] : 255;
  }
  return { width, height, rgba };
}
