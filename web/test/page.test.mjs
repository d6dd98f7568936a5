// The page: the game loads in headless chromium, says when its first frame is up, fills a
// phone's screen in both orientations without scrolling, and tells the player why when it
// cannot run.
import assert from 'node:assert/strict';
import path from 'node:path';
import { test } from 'node:test';

import {
  assertNotBlank,
  colourStats,
  decodePng,
  loadGame,
  recordConsole,
  servedGame,
  shotsDir,
  startBrowser,
  waitForFirstFrame,
  waitForState,
} from './rig.mjs';

const site = servedGame();

for (const [name, width, height] of [
  ['portrait', 390, 844],
  ['landscape', 844, 390],
]) {
  test(`the page fills a phone's screen in ${name} and draws the game`, async (t) => {
    const browser = await startBrowser({ width, height });
    try {
      const page = await browser.newPage();
      const log = recordConsole(page);
      const firstFrameMs = await loadGame(page, site, log);
      await waitForState(page, (s) => s.atRest, { what: 'a level in play' });
      const file = path.join(shotsDir, `page-${name}.png`);
      const png = decodePng(await page.screenshot({ path: file }));
      assert.equal(png.width, width);
      assert.equal(png.height, height);
      assertNotBlank(png, file);

      // The page neither scrolls nor leaves the canvas short of the screen.
      const layout = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {
          canvas: [r.width, r.height],
          scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
        };
      });
      assert.deepEqual(layout.canvas, [width, height]);
      assert.deepEqual(layout.scroll, [width, height]);
      // Nor do fingers scroll or zoom it: a swipe and a pinch reach the game alone.
      const cdp = await page.context().newCDPSession(page);
      const fingers = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
      const [x, y] = [width / 2, height / 6];
      await fingers('touchStart', [{ x, y: y * 4 }]);
      for (let i = 1; i <= 10; ++i) await fingers('touchMove', [{ x, y: y * (4 - i / 4) }]);
      await fingers('touchEnd', []);
      await fingers('touchStart', [{ x: x - 20, y, id: 1 }, { x: x + 20, y, id: 2 }]);
      for (let i = 1; i <= 10; ++i) {
        await fingers('touchMove', [{ x: x - 20 - 10 * i, y, id: 1 }, { x: x + 20 + 10 * i, y, id: 2 }]);
      }
      await fingers('touchEnd', []);
      await page.waitForTimeout(300);
      const view = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
      assert.deepEqual(view, [0, 0, 1]);
      const errors = log.filter((l) => l.startsWith('error') || l.startsWith('pageerror'));
      assert.deepEqual(errors, []);
      t.diagnostic(
        `${name}: first frame ${firstFrameMs.toFixed(0)} ms after the page started, ` +
          `${colourStats(png).colours} colours, ${file}`,
      );
    } finally {
      await browser.close();
    }
  });
}

test('the page shows its loading state until the first frame, and a failure, not a hang', async () => {
  const browser = await startBrowser();
  try {
    // Held back program: the loading state stays up.
    const page = await browser.newPage();
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route('**/*.wasm', async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(site.url);
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'loading');
    assert.ok(await page.locator('#loading').isVisible());
    release();
    await waitForFirstFrame(page);
    await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).opacity === '0');

    // A program that cannot be fetched: the page says so.
    const broken = await browser.newPage();
    await broken.route('**/*.wasm', (route) => route.fulfill({ status: 404, body: '' }));
    await broken.goto(site.url);
    await broken.waitForFunction(() => document.body.dataset.state === 'failed', null, { timeout: 15000 });
    assert.match(await broken.locator('#loading .note').textContent(), /Reload/);
  } finally {
    await browser.close();
  }
});

test('a browser without WebGL is told so on the page', async () => {
  const browser = await startBrowser({ args: ['--disable-3d-apis'] });
  try {
    const page = await browser.newPage();
    await page.goto(site.url);
    await page.waitForFunction(() => document.body.dataset.state !== 'loading', null, { timeout: 15000 });
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'failed');
    assert.match(await page.locator('#loading .note').textContent(), /WebGL 2/);
  } finally {
    await browser.close();
  }
});

test('a blank picture is told apart from a drawn one', () => {
  const size = 64;
  const plain = { width: size, height: size, rgba: Buffer.alloc(size * size * 4, 40) };
  assert.throws(() => assertNotBlank(plain), /looks blank/);
  const drawn = { width: size, height: size, rgba: Buffer.alloc(size * size * 4) };
  for (let p = 0; p < size * size; ++p) {
    drawn.rgba[p * 4] = (p % size) * 4;
    drawn.rgba[p * 4 + 1] = Math.floor(p / size) * 4;
    drawn.rgba[p * 4 + 3] = 255;
  }
  assertNotBlank(drawn);
});
