// By hand, not in CI (it takes minutes): every level of the play order opened in a phone's
// browser and played to its finish by touch from its stored solution, each ending with the
// board invariant. Build the page first (./play --web --build-only), then
//   node --test web/test/every-level.mjs
// LEVELS=1x,7x limits it to those levels.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { loadGame, playMove, recordConsole, servedGame, sourceDir, startBrowser, waitForState } from './rig.mjs';

const order = JSON.parse(fs.readFileSync(path.join(sourceDir, 'levels/levels.json'), 'utf8')).levels;
const solutions = JSON.parse(fs.readFileSync(path.join(sourceDir, 'levels/solutions.json'), 'utf8'));
const wanted = process.env.LEVELS ? process.env.LEVELS.split(',') : order;

// The browser's hooks come first: it closes before the server, which waits for its connections.
let browser;
before(async () => {
  browser = await startBrowser();
});
after(async () => {
  await browser?.close();
});
const site = servedGame();

for (const level of wanted) {
  test(`${level} plays to its finish by touch`, async () => {
    const page = await browser.newPage();
    const log = recordConsole(page);
    try {
      await loadGame(page, { url: `${site.url}?level=${encodeURIComponent(level)}` }, log);
      let state = await waitForState(page, (s) => s.level === level && s.atRest && !s.finished, {
        what: `${level} in play`,
        timeout: 60000,
      });
      for (const move of solutions[level] ?? []) state = await playMove(page, move);
      assert.ok(state.finished || state.levelsFinished >= 1, `${level} finished: ${JSON.stringify(state)}`);
      assert.deepEqual(state.board, [], 'the board invariant');
      const errors = log.filter((l) => l.startsWith('error') || l.startsWith('pageerror'));
      assert.deepEqual(errors, []);
    } finally {
      await page.close();
    }
  });
}
