// The music disk as a page in headless Chromium: the browser build of the real program with the
// test album (tests/web/CMakeLists.txt), driven with the browser's own key events and read back
// from the browser's screenshots, the way tests/app/player_test.cpp drives the Linux window.
// Each test opens the page afresh. QNB_WEB_BUILD names the browser build folder (build-web).
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { AlbumScreens, FontMask, describe as describeColour, loadAlbumFacts, near } from './album.mjs';
import { BrowserSession, sleep } from './browser.mjs';

const sourceDir = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const buildDir = resolve(process.env.QNB_WEB_BUILD || join(sourceDir, 'build-web'));
const pageFolder = join(buildDir, 'tests/web');
const pageName = 'musicdisk_test_album.html';
// Loading, compiling and the 3 s title, with room for a loaded machine.
const startTimeout = 40000;
const tapSettle = 1500;
// Every wait below has its own limit; this one ends a test whose page stopped answering.
const bounded = { timeout: 180000 };

// Opens the page on a fresh browser context of the session and hands it to `body`; the page's
// console goes with a failure, and the page is closed afterwards whatever happened.
async function onFreshPage(session, body) {
  const disk = await session.open(pageName);
  try {
    await body(disk);
  } catch (error) {
    error.message += `\n--- the page's console:\n${disk.consoleText()}`;
    throw error;
  } finally {
    await disk.close();
  }
}

describe('the music disk page', () => {
  let session, screens;

  before(async () => {
    assert.ok(existsSync(join(pageFolder, pageName)), `no test page in ${pageFolder}: build musicdisk_test_album`);
    screens = new AlbumScreens(loadAlbumFacts(sourceDir), new FontMask(join(pageFolder, 'Media/smalfont2.bmp')));
    session = await BrowserSession.start(pageFolder);
  });
  after(async () => {
    if (session) await session.close();
  });

  const withDisk = body => onFreshPage(session, body);

  async function startAtFirstTrack(disk) {
    assert.ok(await disk.waitUntil(s => screens.showsTrack(s, 0), startTimeout),
      `track 1 never showed; centre ${disk.last ? describeColour(disk.last.at(400, 300)) : 'no canvas'}`);
  }

  test('the title picture fills the canvas, then track 1 shows with its boxes and texts', bounded,
       () => withDisk(async disk => {
    const title = screens.facts.title;
    const wholeTitle = s => screens.showsColour(s, title) && near(s.at(2, 2), title) && near(s.at(797, 597), title) &&
      near(s.at(300, 30), title);
    // Until the title or, when the title was never shown, track 1.
    assert.ok(await disk.waitUntil(s => wholeTitle(s) || screens.showsTrack(s, 0), startTimeout),
      `neither the title nor track 1 showed: ${disk.last ? describeColour(disk.last.at(2, 2)) : 'no canvas'}`);
    assert.ok(wholeTitle(disk.last),
      `track 1 came without the title picture before it: ${describeColour(disk.last.at(2, 2))}`);
    assert.equal(disk.last.width, 800);
    assert.equal(disk.last.height, 600);
    // Sound is allowed without a click here, so the page asks for none.
    assert.equal(await disk.read(() => getComputedStyle(document.getElementById('click-to-start')).display), 'none');

    assert.ok(await disk.waitUntil(s => screens.showsTrack(s, 0), 15000),
      `track 1 never followed the title: ${describeColour(disk.last.at(600, 450))}`);
    // The boxes darken the picture to 60 % with a little grey; outside them it is untouched.
    const picture = screens.facts.trackColours[0];
    const box = disk.last.at(500, 50);
    const darken = v => Math.floor(v * 6 / 10) + 4;
    const darkened = { r: darken(picture.r), g: darken(picture.g), b: darken(picture.b) };
    assert.ok(near(box, darkened, 10), `box ${describeColour(box)}, expected ${describeColour(darkened)}`);
    assert.ok(near(disk.last.at(500, 100), picture), describeColour(disk.last.at(500, 100)));
  }));

  test('Right steps forward through the tracks and Left back', bounded,
       () => withDisk(async disk => {
    await startAtFirstTrack(disk);
    // A press that falls between two frames does nothing and one seen on two frames steps
    // twice, so each press is judged by where it led: Right only ever forward, Left only back,
    // and single steps seen both ways.
    let current = 0, singleForward = 0, singleBack = 0;
    const pressAndLook = async key => {
      await disk.press(key);
      await sleep(tapSettle);
      const shot = await disk.shot();
      const now = shot ? screens.shownTrack(shot) : -1;
      assert.ok(now >= 0, `no track screen after ${key} from track ${current + 1}`);
      const moved = now - current;
      if (key === 'ArrowRight') {
        assert.ok(moved >= 0, `Right went back from track ${current + 1} to ${now + 1}`);
        if (moved === 1) singleForward += 1;
      } else {
        assert.ok(moved <= 0, `Left went forward from track ${current + 1} to ${now + 1}`);
        if (moved === -1) singleBack += 1;
      }
      current = now;
    };
    // Right until one single step forward was seen (turning back before the album's end), then
    // Left until one single step back was seen and track 1 shows again.
    for (let n = 0; n < 20 && !(singleForward && singleBack && current === 0); ++n) {
      if (!singleForward) await pressAndLook(current < 10 ? 'ArrowRight' : 'ArrowLeft');
      else await pressAndLook(current === 0 ? 'ArrowRight' : 'ArrowLeft');
    }
    assert.ok(singleForward > 0, 'Right never stepped to the next track');
    assert.ok(singleBack > 0, 'Left never stepped to the track before');
    assert.equal(current, 0);
  }));

  test('Tab holds the track list with the arrow on the current track', bounded,
       () => withDisk(async disk => {
    await startAtFirstTrack(disk);
    await disk.keyDown('Tab');
    let listed, shot;
    try {
      listed = await disk.waitUntil(s => screens.font.match(s, 'tracks: ', 36, 200) > 0.97, 5000);
      await sleep(200);
      shot = await disk.shot();
    } finally {
      await disk.keyUp('Tab');
    }
    assert.ok(listed, 'no track list while Tab is held');
    // Lines step by 12 pixels from y = 215; the arrow marks track 1.
    const font = screens.font;
    assert.ok(font.match(shot, screens.listLine(0, true), 36, 215) > 0.97, 'no arrow on track 1');
    assert.ok(font.match(shot, screens.listLine(1, false), 36, 227) > 0.97, 'no line for track 2');
    assert.ok(font.match(shot, screens.listLine(12, false), 36, 215 + 12 * 12) > 0.97, 'no line for track 13');
    assert.ok(font.stray(shot, screens.listLine(1, false), 36, 227) < 0.03, 'arrow on the wrong line');
    assert.ok(screens.showsTrack(shot, 0), "the track's own texts left the list screen");
    assert.ok(await disk.waitUntil(s => screens.showsTrack(s, 0) && font.match(s, 'tracks: ', 36, 200) < 0.5, 5000),
      'the list stayed after Tab was let go');
  }));

  test('Space holds the picture and the track picture comes back', bounded,
       () => withDisk(async disk => {
    await startAtFirstTrack(disk);
    const greetings = screens.facts.greetings;
    await disk.keyDown('Space');
    let shown;
    try {
      shown = await disk.waitUntil(s => screens.showsColour(s, greetings) && near(s.at(300, 30), greetings), 5000);
    } finally {
      await disk.keyUp('Space');
    }
    assert.ok(shown, `no full-screen picture while Space is held: ${describeColour(disk.last.at(300, 30))}`);
    assert.ok(await disk.waitUntil(s => screens.showsTrack(s, 0), 5000),
      `the track screen did not come back: ${describeColour(disk.last.at(600, 450))}`);
  }));

  test('F starts the scroller and F ends it', bounded,
       () => withDisk(async disk => {
    await startAtFirstTrack(disk);
    const veiled = screens.veiled(screens.facts.funny);
    const scrolling = s => near(s.at(600, 450), veiled, 10) && near(s.at(20, 20), veiled, 10);
    assert.ok(await disk.tapUntil('f', scrolling), `no scroller after F: ${describeColour(disk.last.at(600, 450))}`);
    // The lines of the scroller's text rise, each centred, 20 pixels apart (the second line is
    // a single blank).
    const first = '~ the secret scroller ~', third = 'you pressed F. well done!';
    const centredX = text => (800 - text.length * 12) / 2;
    let firstY = -1;
    assert.ok(await disk.waitUntil(s => {
      for (let y = 0; y < 540; ++y) {
        if (screens.font.match(s, first, centredX(first), y) > 0.95) {
          firstY = y;
          return scrolling(s) && screens.font.match(s, third, centredX(third), y + 40) > 0.95;
        }
      }
      return false;
    }, 45000), `no centred lines 20 pixels apart in the scroller; first line at ${firstY}`);
    assert.ok(await disk.tapUntil('f', s => screens.showsTrack(s, 0), 12), 'F did not end the scroller');
  }));

  test('Return pauses the music and Return resumes it', bounded,
       () => withDisk(async disk => {
    await startAtFirstTrack(disk);
    assert.ok(await disk.waitAudio(false, 3000), 'no music is playing');
    // A press seen on two frames pauses and resumes at once: only a state that lasts counts.
    const settled = async silent => {
      if (!(await disk.waitAudio(silent, tapSettle))) return false;
      await sleep(400);
      return (await disk.audioSilent()) === silent;
    };
    let paused = false;
    for (let n = 0; n < 6 && !paused; ++n) {
      await disk.press('Enter');
      paused = await settled(true);
    }
    assert.ok(paused, 'Return did not pause the music');
    // Paused is the mixer's silence: the page goes on pulling samples, all of them zero.
    const before = await disk.audio();
    await sleep(1000);
    const during = await disk.audio();
    assert.ok(during.samples > before.samples, 'the page stopped pulling audio');
    assert.equal(during.soundSamples, before.soundSamples, 'sound while paused');
    assert.ok(screens.showsTrack(await disk.shot(), 0), 'the track screen changed while paused');

    let resumed = false;
    for (let n = 0; n < 6 && !resumed; ++n) {
      await disk.press('Enter');
      resumed = await settled(false);
    }
    assert.ok(resumed, 'Return did not resume the music');
    assert.ok(screens.showsTrack(await disk.shot(), 0), 'the resumed music is not track 1');
  }));

  test('the music plays: the page pulls about 2 s of samples in 2 s, most of them sound', bounded,
       () => withDisk(async disk => {
    await startAtFirstTrack(disk);
    assert.ok(await disk.waitAudio(false, 3000), 'no music is playing');
    const start = await disk.audio();
    await sleep(2000);
    const end = await disk.audio();
    assert.ok(end.processors >= 1 && end.rate > 0, `no audio node: ${JSON.stringify(end)}`);
    const pulled = (end.samples - start.samples) / end.rate;
    const sound = (end.soundSamples - start.soundSamples) / end.rate;
    // A loose band: only the order of magnitude says whether the music plays at its rate.
    assert.ok(pulled >= 1.5 && pulled <= 2.6, `${pulled.toFixed(2)} s of samples pulled at ${end.rate} Hz`);
    assert.ok(sound >= pulled / 2, `only ${sound.toFixed(2)} s of the ${pulled.toFixed(2)} s held sound`);
  }));

  test('q shows the greetings, then the end screen, with "exit" on the console and exit code 0', bounded,
       () => withDisk(async disk => {
    await startAtFirstTrack(disk);
    // Only the lower-case letter acts.
    await disk.press('Q');
    await sleep(500);
    assert.ok(screens.showsTrack(await disk.shot(), 0), '"Q" left the track screen');

    await disk.press('q');
    const veiled = screens.veiled(screens.facts.title);
    assert.ok(await disk.waitUntil(s => near(s.at(600, 450), veiled, 10), 5000),
      `no greetings over the title picture: ${describeColour(disk.last.at(600, 450))}`);
    assert.equal(await disk.audioSilent(), false, 'the music stopped with the greetings');
    await disk.press('f', 100);
    const ended = await disk.waitForPage(() => window.qnbExitCode !== undefined, 20000);
    assert.ok(ended, 'the program did not end');
    assert.equal(await disk.read(() => window.qnbExitCode), 0);
    assert.ok(disk.console.includes('exit'), '"exit" is not on the console');
    const page = await disk.read(() => {
      const ended = document.getElementById('ended');
      return {
        endedShown: getComputedStyle(ended).display !== 'none',
        endedText: ended.textContent,
        canvasVisibility: getComputedStyle(document.getElementById('canvas')).visibility,
      };
    });
    assert.ok(page.endedShown, 'no end screen');
    assert.equal(page.endedText, 'the disk has ended');
    assert.equal(page.canvasVisibility, 'hidden');
  }));

  test('w asks the browser for fullscreen and w leaves it, the track showing throughout', bounded,
       () => withDisk(async disk => {
    await startAtFirstTrack(disk);
    // A typed letter: it acts once per press, so one press must do. The browser grants
    // fullscreen only inside an input event's handler, so the request the program makes while
    // it handles the letter is carried out at the next key event: the key's release, when it is
    // held as long as a person holds it.
    await disk.press('w', 120);
    assert.ok(await disk.waitForPage(() => document.fullscreenElement !== null, 10000), 'no element went fullscreen');
    assert.equal(await disk.read(() => document.fullscreenElement.id), 'canvas');
    assert.ok(await disk.waitUntil(s => screens.showsTrack(s, 0), 10000),
      `no track screen in fullscreen: ${disk.last ? describeColour(disk.last.at(600, 450)) : 'no canvas'}`);
    // "w" again: a window once more (as large as the screen), the track still showing.
    await disk.press('w', 120);
    assert.ok(await disk.waitForPage(() => document.fullscreenElement === null, 10000), 'fullscreen was not left');
    assert.ok(await disk.waitUntil(s => screens.showsTrack(s, 0), 10000),
      `no track screen after fullscreen: ${disk.last ? describeColour(disk.last.at(600, 450)) : 'no canvas'}`);
  }));
});

describe('the music disk page where sound waits for a click', () => {
  let session, screens;

  before(async () => {
    screens = new AlbumScreens(loadAlbumFacts(sourceDir), new FontMask(join(pageFolder, 'Media/smalfont2.bmp')));
    session = await BrowserSession.start(pageFolder, { soundAfterClick: true });
  });
  after(async () => {
    if (session) await session.close();
  });

  test('the page asks for a click, and the disk starts with its music on the click', bounded,
       () => onFreshPage(session, async disk => {
    const prompt = () => {
      const e = document.getElementById('click-to-start');
      return getComputedStyle(e).display !== 'none' && e.textContent;
    };
    assert.equal(await disk.waitForPage(prompt, startTimeout), 'click to start');
    // Held before its start: the program has not opened its screen, and nothing plays.
    assert.equal(await disk.read(() => document.getElementById('canvas').width), 300,
      'the program started before the click');
    assert.equal((await disk.audio()).processors, 0, 'the program opened its audio before the click');
    assert.equal(await disk.read(() => getComputedStyle(document.getElementById('status')).display), 'none');
    await disk.page.click('#click-to-start');
    const promptGone = () => getComputedStyle(document.getElementById('click-to-start')).display === 'none';
    assert.ok(await disk.waitForPage(promptGone, 5000), 'the prompt stayed after the click');
    assert.ok(await disk.waitUntil(s => screens.showsTrack(s, 0), startTimeout),
      `track 1 never showed after the click: ${disk.last ? describeColour(disk.last.at(600, 450)) : 'no canvas'}`);
    assert.ok(await disk.waitAudio(false, 3000), 'no music after the click');
  }));
});
