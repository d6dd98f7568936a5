// How soon the web game shows its first frame in headless chromium, from the moment the page
// starts loading: the median of several loads of a fresh profile, with where the time goes
// (the program and its data downloaded, the runtime started with the saves loaded, the first
// frame drawn). The budget is 1.5 s.
//   node bench/web_first_frame.mjs [--loads N] [--build build-web]
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve, startBrowser, waitForFirstFrame } from '../web/test/rig.mjs';

const budgetMs = 1500;
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const loads = Number(option('--loads', 5));
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = await serve(path.resolve(root, option('--build', 'build-web'), 'tilefold'));

const samples = [];
for (let i = 0; i < loads; ++i) {
  const browser = await startBrowser();
  try {
    const page = await browser.newPage();
    await page.goto(site.url);
    const first = await waitForFirstFrame(page);
    const parts = await page.evaluate(() => {
      const end = (ext) =>
        Math.max(0, ...performance.getEntriesByType('resource').filter((e) => e.name.endsWith(ext)).map((e) => e.responseEnd));
      return { downloaded: Math.max(end('.wasm'), end('.data'), end('.js')), runtime: window.tilefoldRuntimeMs };
    });
    samples.push({ first, ...parts });
  } finally {
    await browser.close();
  }
}
await site.close();

const median = (key) => {
  const v = samples.map((s) => s[key]).sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
};
const firsts = samples.map((s) => s.first);
const ms = (v) => `${v.toFixed(0)} ms`;
console.log(
  `web first frame: median ${ms(median('first'))} (${ms(Math.min(...firsts))} to ${ms(Math.max(...firsts))}, ` +
    `${loads} loads; budget ${ms(budgetMs)}): downloaded at ${ms(median('downloaded'))}, ` +
    `runtime up at ${ms(median('runtime'))}`,
);
if (median('first') > budgetMs) console.log('web first frame: over its budget');
