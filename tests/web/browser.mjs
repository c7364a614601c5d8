// Runs pages of the browser build in headless Chromium and reads them as a person would: the
// folder is served on 127.0.0.1 (scripts/web/serve.mjs), keys go in as the browser's own key
// events, the screen is read back from the browser's screenshots, and the audio is measured by
// counting the samples the page's audio graph pulled.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

import { serve } from '../../scripts/web/serve.mjs';
import { decodePng } from './png.mjs';
import { Screenshot } from './album.mjs';

export const chromiumPath = process.env.QNB_CHROMIUM || '/usr/bin/chromium';

// WebGL runs on the software Vulkan device through ANGLE (no GPU here); sound plays without a
// click, and nothing reaches out to the network.
export const chromiumArgs = [
  '--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader',
  '--autoplay-policy=no-user-gesture-required', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  // A page in the background must keep its frames and timers going as in the foreground.
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
];

// Installed before any of the page's own scripts: every ScriptProcessorNode's handler is
// wrapped so that each buffer the audio graph pulls is counted, with whether it held sound.
function countAudio() {
  const audio = { samples: 0, soundSamples: 0, lastSoundEnd: 0, rate: 0, processors: 0 };
  window.qnbAudio = audio;
  const Context = window.AudioContext;
  const setter = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess').set;
  const create = Context.prototype.createScriptProcessor;
  Context.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    const context = this;
    audio.processors += 1;
    let handler = null;
    Object.defineProperty(node, 'onaudioprocess', {
      configurable: true,
      get() { return handler; },
      set(fn) {
        handler = fn;
        setter.call(node, typeof fn !== 'function' ? fn : function (event) {
          const result = fn.call(this, event);
          const output = event.outputBuffer;
          let sound = false;
          for (let c = 0; c < output.numberOfChannels && !sound; ++c) {
            const data = output.getChannelData(c);
            for (let n = 0; n < data.length; ++n) {
              if (data[n] !== 0) { sound = true; break; }
            }
          }
          audio.rate = context.sampleRate;
          audio.samples += output.length;
          if (sound) {
            audio.soundSamples += output.length;
            audio.lastSoundEnd = audio.samples;
          }
          return result;
        });
      },
    });
    return node;
  };
}

// One browser and one server for a run of tests; each test opens its pages in a browser
// context of its own (its own storage, so the disk's home folder starts empty every time).
export class BrowserSession {
  // soundAfterClick: the browser holds sound back until the user acts on the page, as browsers
  // do by default, instead of allowing it at once.
  static async start(folder, { soundAfterClick = false } = {}) {
    const session = new BrowserSession();
    session.server = await serve(folder);
    session.base = `http://127.0.0.1:${session.server.address().port}/`;
    session.profile = mkdtempSync(join(tmpdir(), 'qnb-chromium-'));
    session.browser = await puppeteer.launch({
      executablePath: chromiumPath,
      headless: true,
      args: [...chromiumArgs.filter(a => !soundAfterClick || !a.startsWith('--autoplay-policy=')),
             ...(soundAfterClick ? ['--autoplay-policy=document-user-activation-required'] : []),
             `--user-data-dir=${session.profile}`],
      defaultViewport: null,
    });
    return session;
  }

  async open(path, { width = 800, height = 600 } = {}) {
    const context = await this.browser.createBrowserContext();
    const page = await context.newPage();
    const disk = new DiskPage(context, page, await page.createCDPSession());
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument(countAudio);
    await page.goto(this.base + path, { waitUntil: 'load' });
    return disk;
  }

  async close() {
    if (this.browser) await this.browser.close().catch(() => {});
    if (this.server) await new Promise(done => this.server.close(done));
    if (this.profile) rmSync(this.profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

export const sleep = ms => new Promise(done => setTimeout(done, ms));

export class DiskPage {
  constructor(context, page, cdp) {
    this.context = context;
    this.page = page;
    this.cdp = cdp;
    this.console = [];
    this.last = null;
    page.on('console', message => this.console.push(message.text()));
    page.on('pageerror', error => this.console.push(`page error: ${error.message}`));
  }

  async close() {
    await this.context.close().catch(() => {});
  }

  // The console so far, for failure messages.
  consoleText() {
    return this.console.join('\n');
  }

  // What the canvas shows now, as the page shows it, in the program's screen coordinates
  // (the page scales the canvas to the window); null while the canvas is hidden or empty.
  async shot() {
    const box = await this.read(() => {
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      if (getComputedStyle(canvas).visibility === 'hidden' || r.width < 1 || r.height < 1) return null;
      return { x: r.left, y: r.top, width: r.width, height: r.height,
               canvasWidth: canvas.width, canvasHeight: canvas.height };
    });
    if (!box || !box.canvasWidth || !box.canvasHeight) return null;
    const png = await this.page.screenshot({
      type: 'png', optimizeForSpeed: true,
      clip: { x: box.x, y: box.y, width: box.width, height: box.height },
    });
    const picture = decodePng(png);
    if (picture.width === box.canvasWidth && picture.height === box.canvasHeight) {
      return new Screenshot(picture.width, picture.height, picture.rgba);
    }
    // Shown scaled: each screen pixel is read from the nearest shown pixel.
    const rgba = Buffer.alloc(box.canvasWidth * box.canvasHeight * 4);
    for (let y = 0; y < box.canvasHeight; ++y) {
      const sy = Math.min(picture.height - 1, Math.floor((y + 0.5) * picture.height / box.canvasHeight));
      for (let x = 0; x < box.canvasWidth; ++x) {
        const sx = Math.min(picture.width - 1, Math.floor((x + 0.5) * picture.width / box.canvasWidth));
        const from = (sy * picture.width + sx) * 4;
        picture.rgba.copy(rgba, (y * box.canvasWidth + x) * 4, from, from + 4);
      }
    }
    return new Screenshot(box.canvasWidth, box.canvasHeight, rgba);
  }

  // Polls screenshots until the predicate holds; the last one is kept for messages.
  async waitUntil(predicate, timeoutMs) {
    const end = Date.now() + timeoutMs;
    do {
      this.last = await this.shot();
      if (this.last && predicate(this.last)) return true;
      await sleep(50);
    } while (Date.now() < end);
    return false;
  }

  // Runs a function in the page and returns its result (plain data). Unlike puppeteer's own
  // evaluation it acts as no user gesture: the page must not count the test's looks as the user
  // acting on it (sound allowed, fullscreen granted).
  async read(fn, ...args) {
    const { result, exceptionDetails } = await this.cdp.send('Runtime.evaluate', {
      expression: `(${fn.toString()})(...${JSON.stringify(args)})`,
      returnByValue: true, awaitPromise: true, userGesture: false,
    });
    if (exceptionDetails) {
      throw new Error(`in the page: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    }
    return result.value;
  }

  // Waits until a function run in the page returns something true; returns that, or null.
  async waitForPage(fn, timeoutMs, ...args) {
    const end = Date.now() + timeoutMs;
    do {
      const value = await this.read(fn, ...args);
      if (value) return value;
      await sleep(100);
    } while (Date.now() < end);
    return null;
  }

  // Key names are the browser's (puppeteer's): 'ArrowRight', 'Tab', 'Space', 'Enter', 'f' ...
  async keyDown(key) { await this.page.keyboard.down(key); }
  async keyUp(key) { await this.page.keyboard.up(key); }
  // The disk reads held keys once a frame: held for about one frame (60 Hz), a press is seen
  // on one frame mostly, now and then on none or two.
  async press(key, holdMs = 17) {
    await this.page.keyboard.down(key);
    await sleep(holdMs);
    await this.page.keyboard.up(key);
  }

  // Presses the key until the screen shows its effect and keeps showing it a moment later (a
  // press seen on two frames may act twice, and the second may undo the first).
  async tapUntil(key, effect, attempts = 6) {
    for (let n = 0; n < attempts; ++n) {
      await this.press(key);
      if (!(await this.waitUntil(effect, 1500))) continue;
      await sleep(300);
      this.last = await this.shot();
      if (this.last && effect(this.last)) return true;
    }
    return false;
  }

  // The audio counters (see countAudio).
  async audio() {
    return this.read(() => ({ ...window.qnbAudio }));
  }

  // Whether the last `seconds` of audio the page pulled were all silence (true before that much
  // has been pulled at all).
  async audioSilent(seconds = 0.15) {
    const a = await this.audio();
    return a.rate === 0 || a.samples - a.lastSoundEnd >= seconds * a.rate;
  }

  async waitAudio(silent, timeoutMs) {
    const end = Date.now() + timeoutMs;
    do {
      if ((await this.audioSilent()) === silent) return true;
      await sleep(50);
    } while (Date.now() < end);
    return false;
  }
}
