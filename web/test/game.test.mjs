// The game in a phone's browser, played by touch: level 1x to its finish from its stored
// solution, the next level in play, the progress kept in IndexedDB across reloads and a damaged
// save taken from its backup; 1x again on a larger phone by touch and on a computer by mouse;
// a hidden page pauses and saves; the browser's back opens the menu and then leaves; the canvas
// follows a rotation and caps a phone's pixel ratio.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';

import {
  assertNotBlank,
  decodePng,
  gameState,
  loadGame,
  mouse,
  nextFrame,
  playMove,
  recordConsole,
  servedGame,
  shotsDir,
  sourceDir,
  startBrowser,
  waitForFirstFrame,
  waitForState,
} from './rig.mjs';

const levels = JSON.parse(fs.readFileSync(path.join(sourceDir, 'levels/levels.json'), 'utf8')).levels;
const solutions = JSON.parse(fs.readFileSync(path.join(sourceDir, 'levels/solutions.json'), 'utf8'));
const site = servedGame();

function playable(level) {
  return (s) => s.level === level && s.atRest && !s.finished;
}

// A fresh browser (startBrowser's options) on the game's page, with level 1x in play: `body`
// gets the page and its state.
async function inLevel1x(browserOptions, body) {
  const browser = await startBrowser(browserOptions);
  try {
    const page = await browser.newPage();
    const log = recordConsole(page);
    await loadGame(page, site, log);
    return await body(page, await waitForState(page, playable(levels[0]), { what: `${levels[0]} in play` }));
  } finally {
    await browser.close();
  }
}

async function screenshot(page, name) {
  const file = path.join(shotsDir, `${name}.png`);
  assertNotBlank(decodePng(await page.screenshot({ path: file })), file);
  return file;
}

// The page's saves as IndexedDB holds them (emscripten's IDBFS keeps one database per mount
// point, a record per path). `damage` replaces the bytes of that record first.
function storedFiles(page, damage = '') {
  return page.evaluate(
    (damage) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/save');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const tx = open.result.transaction('FILE_DATA', 'readwrite');
          const store = tx.objectStore('FILE_DATA');
          if (damage) {
            const get = store.get(damage);
            get.onsuccess = () => store.put({ ...get.result, contents: new TextEncoder().encode('{"Check": 0}') }, damage);
          }
          const keys = store.getAllKeys();
          tx.oncomplete = () => resolve(keys.result.map(String).sort());
          tx.onerror = () => reject(tx.error);
        };
      }),
    damage,
  );
}

test('level 1x plays to its finish by touch, the next level starts and the progress survives reloads', async (t) => {
  const browser = await startBrowser();
  try {
    const page = await browser.newPage();
    const log = recordConsole(page);
    const firstFrameMs = await loadGame(page, site, log);
    let state = await waitForState(page, playable(levels[0]), { what: `${levels[0]} in play` });
    assert.equal(state.storage, 'indexeddb');
    assert.equal(state.progress, 0);
    assert.equal(state.sound, false, 'no sound before the player touched the page');
    await screenshot(page, 'game-1x-start');

    for (const move of solutions[levels[0]]) state = await playMove(page, move);
    assert.ok(state.finished || state.levelsFinished === 1, `${levels[0]} finished: ${JSON.stringify(state)}`);
    assert.equal(state.sound, true, 'sound opened on the first touch');
    state = await waitForState(page, playable(levels[1]), { what: `${levels[1]} in play` });
    assert.deepEqual(state.board, [], 'the board invariant');
    assert.equal(state.progress, 1);
    await screenshot(page, `game-${levels[1]}-start`);

    // Losing the focus saves again: the save before becomes the backup.
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await waitForState(page, (s) => s.savesSettled, { what: 'the saves to reach IndexedDB' });
    assert.ok((await storedFiles(page)).includes('/save/saveData.txt.bak'));

    await page.reload();
    await waitForFirstFrame(page);
    state = await waitForState(page, (s) => s.atRest, { what: 'a level in play after the reload' });
    assert.equal(state.saveOutcome, 'save');
    assert.equal(state.progress, 1, 'the progress survived the reload');

    // A damaged save on the next load: its backup is read and the damaged file is kept aside.
    await storedFiles(page, '/save/saveData.txt');
    await page.reload();
    await waitForFirstFrame(page);
    state = await waitForState(page, (s) => s.atRest && s.savesSettled, { what: 'the game after a damaged save' });
    assert.equal(state.saveOutcome, 'backup');
    assert.equal(state.progress, 1, 'the progress came back from the backup');
    assert.ok((await storedFiles(page)).includes('/save/saveData.txt.corrupt-1'));

    const errors = log.filter((l) => l.startsWith('error') || l.startsWith('pageerror'));
    assert.deepEqual(errors, []);
    t.diagnostic(`first frame ${firstFrameMs.toFixed(0)} ms after the page started`);
  } finally {
    await browser.close();
  }
});

// The save file as IndexedDB holds it, and when it last took it (emscripten's IDBFS keeps each
// file's time).
function storedSave(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/save');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/saveData.txt');
          get.onsuccess = () =>
            resolve(get.result ? { at: get.result.timestamp.getTime(), text: new TextDecoder().decode(get.result.contents) } : { at: 0, text: '' });
          get.onerror = () => reject(get.error);
        };
      }),
  );
}

for (const { name, width, height, touch } of [
  { name: 'a 720x1280 phone by touch', width: 720, height: 1280, touch: true },
  { name: 'a 1280x720 computer by mouse', width: 1280, height: 720, touch: false },
]) {
  test(`level 1x plays to its finish on ${name}`, () =>
    inLevel1x({ width, height, touch }, async (page, state) => {
      assert.equal(state.phone, touch);
      await screenshot(page, `game-${width}x${height}`);
      const pointer = touch ? undefined : mouse(page);
      for (const move of solutions[levels[0]]) state = await playMove(page, move, { pointer });
      assert.ok(state.finished || state.levelsFinished === 1, `${levels[0]} finished: ${JSON.stringify(state)}`);
      state = await waitForState(page, playable(levels[1]), { what: `${levels[1]} in play` });
      assert.deepEqual(state.board, [], 'the board invariant');
    }));
}

test('a hidden page pauses the game and saves; shown again, it plays on', () =>
  inLevel1x({}, async (page) => {
    await waitForState(page, (s) => s.savesSettled, { what: 'the saves to settle' });
    // The game writes its progress as it changes, so a hidden page has nothing new to save:
    // a stale copy in the page's files shows whether hiding writes the progress out.
    const before = await storedSave(page);
    assert.ok(before.text.length > 0, 'a save in IndexedDB');
    await page.evaluate(() => FS.writeFile('/save/saveData.txt', 'stale'));
    const show = (shown) =>
      page.evaluate((shown) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => !shown });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (shown ? 'visible' : 'hidden') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, shown);

    await show(false);
    let state = await waitForState(page, (s) => s.paused && s.savesSettled, { what: 'the paused game saved' });
    const after = await storedSave(page);
    assert.ok(after.at > before.at, 'the save reached IndexedDB again');
    assert.equal(after.text, before.text, "IndexedDB holds the game's progress");
    for (let i = 0; i < 5; ++i) await nextFrame(page);
    assert.equal((await gameState(page)).steps, state.steps, 'no step while hidden');

    await show(true);
    state = await waitForState(page, (s) => !s.paused, { what: 'the game shown again' });
    await waitForState(page, (s) => s.steps > state.steps, { what: 'the game to step again' });
  }));

test("the browser's back opens the menu and, with the menu open, leaves for the page before; Escape never leaves", () =>
  inLevel1x({}, async (page) => {
    const url = page.url();
    const back = () => page.goBack({ waitUntil: 'commit', timeout: 2000 }).catch(() => {});
    const menuIs = (open, what) => waitForState(page, (s) => s.menu === open, { what });

    await back();
    await menuIs(true, 'the menu opened by the back');
    assert.equal(page.url(), url);
    // With the menu open the game's back key asks for the background, which a keyboard's
    // Escape does not take the page to.
    for (let i = 0; i < 2; ++i) {
      await page.keyboard.press('Escape');
      await menuIs(true, 'the menu still open after Escape');
      const before = (await gameState(page)).frames;
      await nextFrame(page);
      assert.equal(page.url(), url);
      assert.ok((await gameState(page)).frames > before, 'the game plays on');
    }
    await back();
    await page.waitForURL((u) => u.href !== url, { timeout: 10000 });
  }));

test("the canvas follows a phone's rotation and caps its pixel ratio", () =>
  inLevel1x({ width: 390, height: 844, scale: 3 }, async (page, state) => {
    assert.deepEqual(state.canvas, { cssWidth: 390, cssHeight: 844, width: 780, height: 1688, ratio: 2 });
    assert.ok(state.phone);
    assert.ok(state.samples <= 2, `at most 2 samples on a phone, not ${state.samples}`);

    await page.setViewportSize({ width: 844, height: 390 });
    state = await waitForState(page, (s) => s.canvas.cssWidth === 844, { what: 'the canvas to follow' });
    assert.deepEqual(state.canvas, { cssWidth: 844, cssHeight: 390, width: 1688, height: 780, ratio: 2 });
    await nextFrame(page);
    await screenshot(page, 'game-landscape');
  }));
