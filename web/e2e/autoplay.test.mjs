// A whole level in the browser: the autopilot plays to a result screen and presses its button, the
// next level is built, and the player record it left survives a reload through localStorage.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  siteUrl, launchPhone, waitReady, waitFor, state, recordUiStates, seenUiStates,
  READY_MS, LEVEL_MS, TEST_MS,
} from './support.mjs';

let server, phone, page, errors;
let first, finished;

before(async () => {
  server = await siteUrl();
  phone = await launchPhone();
  ({ page, errors } = phone);
});

after(async () => {
  await phone?.close();
  await server?.stop();
});

test('with ?autoplay=1 a level plays to its result and the next level is built', { timeout: LEVEL_MS + TEST_MS }, async (t) => {
  await page.goto(`${server.url}?autoplay=1&seed=1`);
  first = await waitReady(page, READY_MS);
  await recordUiStates(page);
  const started = Date.now();
  await waitFor(page, () => window.featherfall.state().sessionsEnded >= 1, null, LEVEL_MS);
  // The next level is up once the map is back and nothing is in play.
  finished = await waitFor(page, () => {
    const s = window.featherfall.state();
    return s.ready && s.uiState === 'MainMenu' && !s.playing;
  }, null, READY_MS);
  t.diagnostic(`one autoplayed level: ${((Date.now() - started) / 1000).toFixed(1)} s, ${finished.lastResult}`);

  const seen = await seenUiStates(page);
  assert.ok(seen.includes('InGame'), `states seen: ${seen.join(' ')}`);
  const result = finished.lastResult === 'won' ? 'SucessLevel' : 'FailLevel';
  assert.ok(['won', 'failed'].includes(finished.lastResult), `lastResult ${finished.lastResult}`);
  assert.ok(seen.includes(result), `${result} shown before the next level: ${seen.join(' ')}`);
  assert.ok(seen.lastIndexOf('MainMenu') > seen.indexOf(result), 'the map comes back after the result');
  assert.equal(finished.sessionsEnded, 1);
  // A win moves the stored level on; either way the balance never goes down.
  assert.equal(finished.level, first.level + (finished.lastResult === 'won' ? 1 : 0));
  assert.ok(finished.coins >= first.coins);
  assert.deepEqual(errors, []);
});

test('a reload keeps the level and the coins', { timeout: TEST_MS }, async () => {
  assert.ok(finished, 'needs the level played above');
  await page.goto(`${server.url}?seed=1`);
  const again = await waitReady(page, READY_MS);
  assert.equal(again.storage, 'localStorage');
  assert.equal(again.level, finished.level);
  assert.equal(again.coins, finished.coins);
  assert.equal(again.sessionsEnded, 0, 'a fresh page starts counting again');
  const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('featherfall.')));
  assert.ok(stored.length > 0, 'the record is under the featherfall. prefix');
  assert.deepEqual(errors, []);
});
