// The rig itself: the smoke page (level 1x drawn by the game's renderer in a WebGL 2 canvas)
// loads in headless chromium, signals its first frame and shows a board, at phone sizes in
// both orientations.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import {
  assertNotBlank,
  buildDir,
  colourStats,
  decodePng,
  recordConsole,
  serve,
  startBrowser,
  waitForFirstFrame,
} from './rig.mjs';

const shots = buildDir('web-test');
let site;

before(async () => {
  const dir = buildDir('web_smoke');
  assert.ok(fs.existsSync(path.join(dir, 'index.html')), `${dir} is not built: run ./web --build-only`);
  fs.mkdirSync(shots, { recursive: true });
  site = await serve(dir);
});

after(async () => {
  await site?.close();
});

for (const [name, width, height] of [
  ['portrait', 390, 844],
  ['landscape', 844, 390],
]) {
  test(`the smoke page draws a board in ${name}`, async (t) => {
    const browser = await startBrowser({ width, height });
    try {
      const page = await browser.newPage();
      const log = recordConsole(page);
      await page.goto(site.url);
      let firstFrameMs;
      try {
        firstFrameMs = await waitForFirstFrame(page);
      } catch (e) {
        throw new Error(`${e.message}\n${log.join('\n')}`);
      }
      // The board flies in during its first second.
      await page.waitForTimeout(1500);
      const file = path.join(shots, `smoke-${name}.png`);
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
