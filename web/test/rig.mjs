// The browser rig of the web build's tests: a static server on localhost for a built page,
// Debian's chromium started headless through Playwright (no browser download), the game's
// state and a finger on the screen through the page's test hook, and checks on the
// screenshots it takes.
//
//   const site = await serve(buildDir('tilefold'));
//   const browser = await startBrowser();
//   const page = await browser.newPage();
//   await page.goto(site.url);
//   const ms = await waitForFirstFrame(page);
//   await waitForState(page, (s) => s.level === '1x' && s.atRest);
//   await playMove(page, { drag: 'Circle', dir: '+x', cells: 3 });  // a finger's drag
//   assertNotBlank(decodePng(await page.screenshot()));
//   await browser.close(); await site.close();

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

import { serve } from '../serve.mjs';

export { serve };

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, '../..');

// The web build folder (TILEFOLD_WEB_BUILD, else build-web/ in the source tree), or one of
// the pages built in it.
export function buildDir(page = '') {
  const root = process.env.TILEFOLD_WEB_BUILD || path.join(sourceDir, 'build-web');
  return path.join(root, page);
}

// Where the tests' screenshots go.
export const shotsDir = buildDir('web-test');

// The built game page served for the tests of one file (from its `before` to its `after`);
// `site.url` is its address.
export function servedGame() {
  const site = {};
  before(async () => {
    const dir = buildDir('tilefold');
    if (!fs.existsSync(path.join(dir, 'index.html'))) {
      throw new Error(`${dir} is not built: run ./play --web --build-only`);
    }
    fs.mkdirSync(shotsDir, { recursive: true });
    Object.assign(site, await serve(dir));
  });
  after(async () => {
    await site.close?.();
  });
  return site;
}

// What this machine's headless chromium needs: WebGL 2 through ANGLE on SwiftShader, no GPU
// sandbox, and nothing that reaches out to the network.
export const chromiumArgs = [
  '--headless',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-gpu-sandbox',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export function chromiumPath() {
  const candidates = [process.env.TILEFOLD_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'];
  const found = candidates.find((p) => p && fs.existsSync(p));
  if (!found) throw new Error('no chromium found: run scripts/setup-web.sh');
  return found;
}

// A headless chromium with a fresh profile of its own (removed on close). Pages of one
// browser share that profile, so what a page stores survives its reload. `args` adds
// switches.
export async function startBrowser({ width = 390, height = 844, touch = true, scale = 1, args = [] } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tilefold-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: [...chromiumArgs, ...args],
    viewport: { width, height },
    hasTouch: touch,
    isMobile: touch,
    deviceScaleFactor: scale,
  });
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return context;
}

// Collects what a page prints, so a test can show it when the page fails.
export function recordConsole(page) {
  const lines = [];
  page.on('console', (m) => lines.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => lines.push(`pageerror: ${e.message}`));
  return lines;
}

// Waits until the program has put its first frame on the canvas; returns the time it took
// from the start of the page's load, in milliseconds.
export async function waitForFirstFrame(page, timeout = 30000) {
  await page.waitForFunction(
    () => document.body.dataset.state === 'playing' || document.body.dataset.state === 'failed',
    null,
    { timeout },
  );
  const state = await page.evaluate(() => document.body.dataset.state);
  if (state !== 'playing') {
    const note = await page.evaluate(() => document.querySelector('#loading .note').textContent);
    throw new Error(`the page failed: ${note}`);
  }
  return page.evaluate(() => window.tilefoldFirstFrameMs);
}

// The game's state as the page's test hook tells it (app/web/page.pre.js).
export function gameState(page) {
  return page.evaluate(() => window.tilefold.state());
}

// Resolves after the page has drawn its next animation frame.
export function nextFrame(page) {
  return page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
}

// Waits until `predicate` holds for the game's state; returns that state.
export async function waitForState(page, predicate, { timeout = 30000, what = 'the state' } = {}) {
  const end = Date.now() + timeout;
  let state;
  for (;;) {
    state = await gameState(page);
    if (predicate(state)) return state;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}: ${JSON.stringify(state)}`);
    await page.waitForTimeout(50);
  }
}

// One finger on the touch screen, through chromium's own touch events.
export async function touchScreen(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, at) =>
    cdp.send('Input.dispatchTouchEvent', { type, touchPoints: at ? [{ x: at.x, y: at.y }] : [] });
  return {
    down: (at) => send('touchStart', at),
    move: (at) => send('touchMove', at),
    up: () => send('touchEnd'),
  };
}

// The mouse, with the same calls as a finger.
export function mouse(page) {
  return {
    down: async (at) => {
      await page.mouse.move(at.x, at.y);
      await page.mouse.down();
    },
    move: (at) => page.mouse.move(at.x, at.y),
    up: () => page.mouse.up(),
  };
}

// Plays one move (a line of levels/solutions.json) as a finger (or `pointer`, see mouse) does:
// it comes down on the tile the game names, travels a frame at a time to where the drag ends,
// rests there until nothing moves and lifts; then the board comes to rest or the level finishes.
export async function playMove(page, move, { framesPerStep = 1, steps = 18, pointer } = {}) {
  const gesture = await page.evaluate((m) => window.tilefold.moveGesture(m), move);
  if (gesture.error) throw new Error(`${JSON.stringify(move)}: ${gesture.error}`);
  const finger = pointer ?? (await touchScreen(page));
  const { from, to } = gesture;
  const click = from.x === to.x && from.y === to.y;
  await finger.down(from);
  await nextFrame(page);
  for (let i = 1; i <= (click ? 0 : steps); ++i) {
    const t = i / steps;
    await finger.move({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t });
    for (let f = 0; f < framesPerStep; ++f) await nextFrame(page);
  }
  await waitForState(page, (s) => !s.moving || s.finished, { what: 'the drag to end' });
  await finger.up();
  return waitForState(page, (s) => s.atRest || s.finished, { what: 'the board to rest' });
}

// Opens the game's page and waits for its first frame (milliseconds after the page started);
// a page that fails says why, with what it printed (`log`, from recordConsole).
export async function loadGame(page, site, log = []) {
  await page.goto(site.url);
  try {
    return await waitForFirstFrame(page);
  } catch (e) {
    throw new Error(`${e.message}\n${log.join('\n')}`);
  }
}

// Decodes the PNG files chromium writes (8 bits per channel, grey, RGB or RGBA, not
// interlaced) into RGBA pixels.
export function decodePng(buffer) {
  const signature = '89504e470d0a1a0a';
  if (buffer.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG file');
  let width = 0, height = 0, channels = 0;
  const idat = [];
  for (let at = 8; at < buffer.length; ) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
      }
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : null;
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = up ? up[i] : 0;
      const c = up && i >= channels ? up[i - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[i] = (line[i] + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let p = 0; p < width * height; ++p) {
    const s = pixels.subarray(p * channels, (p + 1) * channels);
    const grey = channels <= 2;
    rgba[p * 4] = s[0];
    rgba[p * 4 + 1] = grey ? s[0] : s[1];
    rgba[p * 4 + 2] = grey ? s[0] : s[2];
    rgba[p * 4 + 3] = channels === 4 ? s[3] : channels === 2 ? s[1] : 255;
  }
  return { width, height, rgba };
}

// A picture is blank when one colour covers nearly all of it (a cleared canvas, the loading
// screen's plain backdrop); a drawn board has many colours over a good share of the picture.
export function colourStats({ width, height, rgba }) {
  const counts = new Map();
  for (let p = 0; p < width * height; ++p) {
    // Quantised so that gradients and antialiasing do not count as many colours.
    const key = ((rgba[p * 4] >> 4) << 8) | ((rgba[p * 4 + 1] >> 4) << 4) | (rgba[p * 4 + 2] >> 4);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const commonest = Math.max(...counts.values());
  return { colours: counts.size, commonestShare: commonest / (width * height) };
}

export function assertNotBlank(png, what = 'the screenshot') {
  const { colours, commonestShare } = colourStats(png);
  if (colours < 8 || commonestShare > 0.97) {
    throw new Error(
      `${what} looks blank: ${colours} colours, the commonest covers ${(100 * commonestShare).toFixed(1)}%`,
    );
  }
}
