// What the test album looks like on screen, read from the same sources the disk and the media
// generator are built from (app/album_texts.h, tools/mediagen/test_album.h) and from the font
// picture the generator wrote: the colours of its flat pictures, the texts of its tracks, the
// glyphs, and the screen predicates the tests share. Mirrors tests/app/disk_session.h.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

// Reads the thirteen artists and titles and the picture colours from the C++ headers.
export function loadAlbumFacts(sourceDir) {
  const texts = readFileSync(join(sourceDir, 'app/album_texts.h'), 'utf8');
  const album = [...texts.matchAll(/\{\s*"([^"]*)"\s*,\s*"([^"]*)"\s*\}/g)].map(m => ({ artist: m[1], title: m[2] }));
  if (album.length !== 13) throw new Error(`app/album_texts.h: ${album.length} tracks read, 13 expected`);
  const colours = readFileSync(join(sourceDir, 'tools/mediagen/test_album.h'), 'utf8');
  const trackList = /kTrackColour\[13\]\s*=\s*\{([^}]*)\}/.exec(colours);
  const trackColours = trackList
    ? [...trackList[1].matchAll(/0x([0-9A-Fa-f]+)/g)].map(m => rgbOf(parseInt(m[1], 16)))
    : [];
  if (trackColours.length !== 13) throw new Error('tools/mediagen/test_album.h: no 13 track colours');
  const named = name => {
    const m = new RegExp(`${name}\\s*=\\s*0x([0-9A-Fa-f]+)`).exec(colours);
    if (!m) throw new Error(`tools/mediagen/test_album.h: no ${name}`);
    return rgbOf(parseInt(m[1], 16));
  };
  return {
    album,
    trackColours,
    title: named('kTitleColour'),
    greetings: named('kGreetingsColour'),
    funny: named('kFunnyColour'),
  };
}

// Colours are R + G*256 + B*65536.
export function rgbOf(colour) {
  return { r: colour & 0xff, g: (colour >> 8) & 0xff, b: (colour >> 16) & 0xff };
}

export function near(a, b, tolerance = 12) {
  return Math.abs(a.r - b.r) <= tolerance && Math.abs(a.g - b.g) <= tolerance && Math.abs(a.b - b.b) <= tolerance;
}

export function describe(c) {
  return `(${c.r},${c.g},${c.b})`;
}

// A picture of the disk's screen in the disk's own coordinates (its screen is 800 x 600 while a
// track plays); outside it every pixel reads as an impossible colour.
export class Screenshot {
  constructor(width, height, rgba) {
    this.width = width;
    this.height = height;
    this.rgba = rgba;
  }
  at(x, y) {
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return { r: -1000, g: -1000, b: -1000 };
    const p = (y * this.width + x) * 4;
    return { r: this.rgba[p], g: this.rgba[p + 1], b: this.rgba[p + 2] };
  }
  bright(x, y) {
    const c = this.at(x, y);
    return c.r > 200 && c.g > 200 && c.b > 200;
  }
}

// The glyph cells of the generated font (a 192 x 256 24-bit BMP, bottom-up, 12 x 16 cells), so
// the tests can tell whether a text stands at a place.
export class FontMask {
  constructor(bmpPath) {
    const d = readFileSync(bmpPath);
    if (d.length < 54 || d[0] !== 0x42 || d[1] !== 0x4d) throw new Error(`${bmpPath} is no BMP file`);
    const offset = d.readUInt32LE(10);
    this.width = d.readInt32LE(18);
    this.height = d.readInt32LE(22);
    if (this.width !== 192 || this.height !== 256) throw new Error(`${bmpPath} is ${this.width} x ${this.height}`);
    const stride = Math.floor((this.width * 3 + 3) / 4) * 4;
    if (d.length < offset + stride * this.height) throw new Error(`${bmpPath} is short`);
    this.inkMap = new Uint8Array(this.width * this.height);
    for (let y = 0; y < this.height; ++y) {
      const row = offset + (this.height - 1 - y) * stride;
      for (let x = 0; x < this.width; ++x) this.inkMap[y * this.width + x] = d[row + x * 3] > 128 ? 1 : 0;
    }
  }
  ink(code, cx, cy) {
    return this.inkMap[((code >> 4) * 16 + cy) * this.width + (code % 16) * 12 + cx] === 1;
  }
  // Share (0..1) of the text's ink pixels that are bright on the screen, text drawn at (x, y).
  match(shot, text, x, y) {
    let total = 0, lit = 0;
    for (let n = 0; n < text.length; ++n) {
      const code = text.charCodeAt(n) & 0xff;
      for (let cy = 0; cy < 16; ++cy) {
        for (let cx = 0; cx < 12; ++cx) {
          if (!this.ink(code, cx, cy)) continue;
          ++total;
          if (shot.bright(x + n * 12 + cx, y + cy)) ++lit;
        }
      }
    }
    return total ? lit / total : 0;
  }
  // Share of the cell pixels that are not ink in the text but bright on the screen: catches a
  // different text drawn at the same place.
  stray(shot, text, x, y) {
    let total = 0, lit = 0;
    for (let n = 0; n < text.length; ++n) {
      const code = text.charCodeAt(n) & 0xff;
      for (let cy = 0; cy < 12; ++cy) {
        for (let cx = 0; cx < 12; ++cx) {
          if (this.ink(code, cx, cy)) continue;
          ++total;
          if (shot.bright(x + n * 12 + cx, y + cy)) ++lit;
        }
      }
    }
    return total ? lit / total : 1;
  }
}

// The screens of the disk, told apart by a few pixels. Sample points avoid the boxes and texts.
export class AlbumScreens {
  constructor(facts, font) {
    this.facts = facts;
    this.font = font;
  }
  showsColour(s, colour) {
    return near(s.at(600, 450), colour) && near(s.at(100, 550), colour) && near(s.at(780, 580), colour);
  }
  // The track screen of track k: its picture, the boxes darkening it, and its three texts.
  showsTrack(s, k) {
    if (!this.showsColour(s, this.facts.trackColours[k])) return false;
    const { artist, title } = this.facts.album[k];
    const number = `#${k + 1}`;
    return this.font.match(s, `Artist: ${artist}`, 36, 6) > 0.97 &&
      this.font.match(s, `Title: ${title}`, 36, 30) > 0.97 &&
      this.font.match(s, number, 704, 32) > 0.97 && this.font.stray(s, number, 704, 32) < 0.03;
  }
  // The index of the track whose screen is shown, or -1.
  shownTrack(s) {
    for (let k = 0; k < 13; ++k) if (this.showsTrack(s, k)) return k;
    return -1;
  }
  // A line of the track list (Tab), with the arrow on the current track.
  listLine(k, current) {
    const text = `${k + 1} - ${this.facts.album[k].artist} - ${this.facts.album[k].title}`;
    return current ? `->${text}` : text;
  }
  // A picture under the scrollers' dark blue veil at 80 %.
  veiled(colour) {
    return { r: Math.floor(colour.r / 5), g: Math.floor(colour.g / 5), b: Math.floor(colour.b / 5) + 28 };
  }
}
