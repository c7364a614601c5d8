// Runs the test programs that need a browser (tests/web/programs) as pages in headless Chromium:
// the 2D golden scenes on WebGL, downloads through the page's fetch, and files kept in the home
// folder across visits. Each run's GoogleTest output comes from the page's console and its end
// from the exit code the page records (window.qnbExitCode). Prints a summary with how many
// pixels each golden scene differs by, and ends non-zero when any run failed.
// Usage: node tests/web/run_programs.mjs [BUILD_FOLDER]   (build-web by default)
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { serve } from '../../scripts/web/serve.mjs';

const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = resolve(process.argv[2] || process.env.QNB_WEB_BUILD || join(sourceDir, 'build-web'));
const pageFolder = join(buildDir, 'tests/web/programs');
const chromiumPath = process.env.QNB_CHROMIUM || '/usr/bin/chromium';
const verbose = process.env.QNB_WEB_VERBOSE === '1';
// Loading and compiling a page and running its cases, with room for a loaded machine.
const runTimeoutMs = 240000;

// WebGL on the software device through ANGLE (there is no GPU); nothing reaches out to the
// network; a page in the background keeps its timers going.
const chromiumArgs = [
  '--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader',
  '--autoplay-policy=no-user-gesture-required', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
];

// The downloads' replies (tests/web/programs/browser_download_test.cpp says what each is).
function downloadRoutes() {
  let requests = 0;
  const counted = handler => (request, response) => {
    requests += 1;
    handler(request, response);
  };
  const big = Buffer.alloc(700001);
  for (let n = 0; n < big.length; ++n) big[n] = (n * 7 + (n >>> 9)) & 0xff;
  const send = (response, status, body) => {
    response.writeHead(status, { 'Content-Type': 'application/octet-stream', 'Content-Length': body.length,
                                 'Cache-Control': 'no-store' });
    response.end(body);
  };
  return {
    '/downloads/text': counted((q, r) => send(r, 200, Buffer.from("the page's own server answers\n"))),
    '/downloads/big': counted((q, r) => send(r, 200, big)),
    // Announces 100000 bytes, sends 5000 and closes the connection.
    '/downloads/cut': counted((q, response) => {
      response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': 100000,
                                'Cache-Control': 'no-store' });
      response.write(big.subarray(0, 5000), () => setTimeout(() => response.socket.destroy(), 50));
    }),
    '/downloads/requests': counted((q, r) => send(r, 200, Buffer.from(String(requests)))),
  };
}

// A port on 127.0.0.1 where nothing listens (found free, then let go).
function closedPort() {
  return new Promise((done, fail) => {
    const probe = createServer();
    probe.once('error', fail);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

async function launch(profile) {
  return puppeteer.launch({
    executablePath: chromiumPath, headless: true, defaultViewport: { width: 640, height: 480 },
    args: [...chromiumArgs, `--user-data-dir=${profile}`],
  });
}

// One run of a page: opens it (or reloads `tab`), waits for the program to end, and returns
// { code, lines, seconds, tab }. code is null when the program aborted or never ended.
async function runPage(browser, url, tab = null) {
  const started = Date.now();
  const lines = [];
  let aborted = false;
  tab = tab || await browser.newPage();
  tab.removeAllListeners('console');
  tab.removeAllListeners('pageerror');
  tab.on('console', message => {
    const text = message.text();
    lines.push(text);
    if (verbose) console.log(`  | ${text}`);
    if (/^(Aborted\(|exception thrown|RuntimeError)/.test(text)) aborted = true;
  });
  tab.on('pageerror', error => {
    lines.push(`page error: ${error.message}`);
    // exit() unwinds by throwing ExitStatus; where the program was resumed from a callback of
    // the browser's own (a flush into IndexedDB), nothing catches it and the page reports it.
    // The exit code is set by then.
    if (!/^ExitStatus\b/.test(error.message)) aborted = true;
  });
  await tab.goto(url, { waitUntil: 'load' });
  let code = null;
  while (Date.now() - started < runTimeoutMs && !aborted) {
    code = await tab.evaluate(() => (window.qnbExitCode === undefined ? null : window.qnbExitCode));
    if (code !== null) break;
    await new Promise(done => setTimeout(done, 100));
  }
  return { code, lines, seconds: (Date.now() - started) / 1000, tab };
}

// Waits until the page has copied its home folder into IndexedDB (persistent_storage_emscripten).
async function waitForKeptFiles(tab) {
  await tab.waitForFunction(() => {
    const state = window.Module && window.Module.qnbPersistentStorage;
    return !state || (!state.copying && !state.again);
  }, { timeout: 30000, polling: 50 });
}

// GoogleTest's own verdict lines, and the golden scenes' figures.
function gtestCounts(lines) {
  const passed = lines.map(l => /^\[  PASSED  \] (\d+) test/.exec(l)).find(Boolean);
  const failed = lines.map(l => /^\[  FAILED  \] (\d+) test/.exec(l)).find(Boolean);
  const skipped = lines.map(l => /^\[  SKIPPED \] (\d+) test/.exec(l)).find(Boolean);
  return { passed: passed ? Number(passed[1]) : 0, failed: failed ? Number(failed[1]) : 0, skipped: skipped ? Number(skipped[1]) : 0 };
}

function goldenFigures(lines) {
  const figures = [];
  for (const line of lines) {
    const m = /^golden scene (\S+): (\d+) pixels differ, (\d+) by more than (\d+), largest channel difference (\d+)/.exec(line);
    if (m) figures.push({ scene: m[1], pixels: Number(m[2]), beyond: Number(m[3]), lowBits: Number(m[4]), channel: Number(m[5]) });
  }
  return figures;
}

// The pictures a failing golden scene leaves in the page's memory file system (beside the
// build, at the path the program was compiled with), as base64, to be saved beside the page.
function readGoldenActual(folder) {
  const out = {};
  try {
    for (const name of FS.readdir(folder)) {
      if (!name.endsWith('.png')) continue;
      const bytes = FS.readFile(`${folder}/${name}`);
      let text = '';
      for (let n = 0; n < bytes.length; ++n) text += String.fromCharCode(bytes[n]);
      out[name] = btoa(text);
    }
  } catch (error) {}
  return out;
}

function saveGoldenActual(pictures) {
  const names = Object.keys(pictures);
  if (!names.length) return;
  const folder = join(pageFolder, 'golden_actual');
  mkdirSync(folder, { recursive: true });
  for (const name of names) writeFileSync(join(folder, name), Buffer.from(pictures[name], 'base64'));
  console.log(`the pictures drawn by the failing golden scenes: ${folder}`);
}

const results = [];
// A run passes when the program ended with 0 and GoogleTest ran cases, none of them skipped (a
// golden scene skips where the context is not the browser's WebGL).
function record(name, run) {
  const counts = gtestCounts(run.lines);
  const ok = run.code === 0 && counts.passed > 0 && counts.failed === 0 && counts.skipped === 0;
  results.push({ name, ok, seconds: run.seconds, counts, code: run.code });
  console.log(`${ok ? 'ok    ' : 'FAILED'}  ${name}: exit ${run.code}, ${counts.passed} passed, ${counts.skipped} skipped` +
              ` (${run.seconds.toFixed(1)} s)`);
  if (!ok) {
    console.log(run.lines.map(l => `  | ${l}`).join('\n'));
  }
  return ok;
}

async function main() {
  const pages = ['test_golden_scenes_page.html', 'test_browser_download_page.html', 'test_kept_files_page.html'];
  const missing = pages.filter(p => !existsSync(join(pageFolder, p)));
  if (missing.length) {
    console.error(`no test pages ${missing.join(', ')} in ${pageFolder}: build them first`);
    return 1;
  }
  const server = await serve(pageFolder, 0, downloadRoutes());
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), 'qnb-chromium-programs-'));
  let browser = await launch(profile);
  let figures = [];
  try {
    // The golden scenes: every case in one page, as one program draws them all in turn.
    const golden = await runPage(browser, `${base}test_golden_scenes_page.html`);
    record('golden scenes (WebGL)', golden);
    figures = goldenFigures(golden.lines);
    saveGoldenActual(await golden.tab.evaluate(readGoldenActual, join(buildDir, 'golden_actual')));
    await golden.tab.close();

    const port = await closedPort();
    const downloads = await runPage(browser, `${base}test_browser_download_page.html?closed_port=${port}`);
    record('downloads through the page\'s fetch', downloads);
    await downloads.tab.close();

    // Kept files: settings written on the first visit, other files on the second (a reload),
    // all found after another reload and after the browser started again on the same profile.
    const keptUrl = cases => `${base}test_kept_files_page.html?arg=--gtest_filter=${cases.map(c => `KeptFiles.${c}`).join(':')}`;
    const first = await runPage(browser, keptUrl(['FoldersAreInTheKeptHomeFolder', 'SettingsWrittenOnTheFirstVisit']));
    if (record('kept files: settings written on a first visit', first)) await waitForKeptFiles(first.tab);
    const second = await runPage(browser, keptUrl(['FilesWrittenOnTheSecondVisit']), first.tab);
    if (record('kept files: a file through a channel and a download on a second visit', second)) await waitForKeptFiles(second.tab);
    const reload = await runPage(browser, keptUrl(['AllBackOnTheNextVisits']), second.tab);
    record('kept files: all back after a reload', reload);
    await browser.close();
    browser = await launch(profile);
    const again = await runPage(browser, keptUrl(['AllBackOnTheNextVisits']));
    record('kept files: all back after the browser started again', again);
  } finally {
    await browser.close().catch(() => {});
    await new Promise(done => server.close(done));
    rmSync(profile, { recursive: true, force: true });
  }

  console.log('== browser test programs: summary');
  for (const r of results) console.log(`${r.ok ? 'ok    ' : 'FAILED'}  ${r.name} (${r.seconds.toFixed(1)} s)`);
  if (figures.length) {
    console.log('golden scenes in Chromium (SwiftShader WebGL) against the Linux pictures:');
    for (const f of figures) {
      console.log(`  ${f.scene.padEnd(20)} ${String(f.pixels).padStart(5)} pixels differ, ${String(f.beyond).padStart(4)} by more than ` +
                  `${f.lowBits}, largest channel difference ${f.channel}`);
    }
  }
  return results.every(r => r.ok) ? 0 : 1;
}

process.exitCode = await main();
