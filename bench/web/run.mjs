// Runs the browser benchmarks in headless Chromium and prints their figures:
//   - 3000 sprites a frame: this runtime against SDL's renderer (GLES2 backend), each side a page,
//     three turns each, the median of each side and their ratio;
//   - the disk's first frame: from the start of the page's load to the first frame of the title on
//     the canvas, median of three loads;
//   - the size of the disk's .wasm, as built and gzipped.
// Usage: node bench/web/run.mjs BUILD_WEB_FOLDER   (after scripts/bench-web.sh has built it)
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromiumArgs, chromiumPath } from '../../tests/web/browser.mjs';
import { serve } from '../../scripts/web/serve.mjs';

// puppeteer-core is installed with the browser tests (tests/web).
const puppeteer = createRequire(new URL('../../tests/web/package.json', import.meta.url))('puppeteer-core');

const build = process.argv[2] || 'build-web';
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serve(build, 0);
const base = `http://127.0.0.1:${server.address().port}`;
const profile = mkdtempSync(join(tmpdir(), 'qnb-bench-chromium-'));
const browser = await puppeteer.launch({ executablePath: chromiumPath, headless: true,
                                         args: [...chromiumArgs, `--user-data-dir=${profile}`] });

async function sidesFigure(side) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await page.goto(`${base}/bench/web/bench_web_sprites.html?arg=${side}`);
  await page.waitForFunction(() => window.qnbExitCode !== undefined, { timeout: 120000 });
  await page.close();
  const figure = lines.map((l) => /^ms per frame: ([0-9.]+)/.exec(l)).find(Boolean);
  if (!figure) throw new Error(`no figure from ${side}: ${lines.join(' | ')}`);
  return { ms: Number(figure[1]), renderer: (lines.find((l) => l.startsWith('renderer:')) || '').slice(10) };
}

const runs = { runtime: [], sdl: [] };
let renderers = {};
for (let turn = 0; turn < 3; turn += 1) {
  for (const side of ['runtime', 'sdl']) {
    const { ms, renderer } = await sidesFigure(side);
    runs[side].push(ms);
    renderers[side] = renderer;
  }
}
const ours = median(runs.runtime), theirs = median(runs.sdl);
console.log(`3000 sprites 32x32, blended, 800x600, ms per frame (median of 3 pages x 5 rounds)`);
console.log(`  runtime (${renderers.runtime}): ${ours.toFixed(3)}   runs ${runs.runtime.join(' ')}`);
console.log(`  ${renderers.sdl}: ${theirs.toFixed(3)}   runs ${runs.sdl.join(' ')}`);
console.log(`  ratio runtime / SDL_Renderer: ${(ours / theirs).toFixed(2)}x`);

// The first frame: the title's colours on the canvas, looked for from the page's own clock.
async function firstFrameMs() {
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.evaluateOnNewDocument(() => {
    window.qnbFirstFrame = undefined;
    const draw = WebGLRenderingContext.prototype.drawElements;
    WebGLRenderingContext.prototype.drawElements = function (...args) {
      if (window.qnbFirstFrame === undefined) {
        // The frame is on the canvas once this task hands control back to the page.
        requestAnimationFrame(() => { window.qnbFirstFrame = performance.now(); });
        window.qnbFirstFrame = null;
      }
      return draw.apply(this, args);
    };
  });
  await page.goto(`${base}/app/musicdisk.html`);
  await page.waitForFunction(() => typeof window.qnbFirstFrame === 'number', { timeout: 60000 });
  const ms = await page.evaluate(() => window.qnbFirstFrame);
  await page.close();
  return ms;
}
const first = [];
for (let i = 0; i < 3; i += 1) first.push(await firstFrameMs());
console.log(`disk's first frame from the start of the page's load: ${median(first).toFixed(0)} ms (runs ${first.map((v) => v.toFixed(0)).join(' ')})`);

const wasm = readFileSync(join(build, 'app', 'musicdisk.wasm'));
console.log(`disk's .wasm: ${(wasm.length / 1048576).toFixed(2)} MB, gzipped ${(gzipSync(wasm, { level: 9 }).length / 1048576).toFixed(2)} MB`);
await browser.close();
server.close();
rmSync(profile, { recursive: true, force: true });
