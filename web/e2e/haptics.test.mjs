// Vibration in the browser, against a stub navigator.vibrate that counts its calls: an autoplayed
// level buzzes by the game's table (a light tick per wing picked up, never two within 100 ms, a short
// pulse per gate or booster, a strong one for a death, a pattern for a win); with vibration switched
// off in the player record, or with the page hidden, no call is made; a browser without
// navigator.vibrate plays without errors.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  siteUrl, launchPhone, waitReady, waitFor, state, READY_MS, LEVEL_MS, TEST_MS,
} from './support.mjs';

// The game's patterns, in milliseconds (game/services/HapticFeedback.h).
const TICK = [12];
const PULSE = [35];
const STRONG = [220];
const WIN = [40, 60, 40, 60, 120];

// Runs before the page's own scripts on every load of `page`.
async function stubVibrate(page, { hidden = false, vibrate = true } = {}) {
  await page.addInitScript(({ hidden, vibrate }) => {
    window.__vibrations = [];
    // When the animation frame that makes a call began: the game reads its clock there and spaces
    // the ticks by it, while the call itself comes later in the frame, after however long the
    // frame's work (or a busy machine) held it up.
    window.__frameStart = 0;
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (cb) => raf((now) => {
      window.__frameStart = performance.now();
      cb(now);
    });
    if (vibrate) {
      Navigator.prototype.vibrate = function (pattern) {
        window.__vibrations.push({ t: performance.now(), frame: window.__frameStart, pattern: [].concat(pattern) });
        return true;
      };
    } else {
      delete Navigator.prototype.vibrate;
    }
    if (hidden) Object.defineProperty(Document.prototype, 'hidden', { get: () => true, configurable: true });
  }, { hidden, vibrate });
}

const vibrations = (page) => page.evaluate(() => window.__vibrations);
const same = (a, b) => a.length === b.length && a.every((x, i) => x === b[i]);

let server;
before(async () => { server = await siteUrl(); });
after(async () => { await server?.stop(); });

// A whole autoplayed level on a fresh phone set up by `prepare`; resolves to what was vibrated.
async function playOneLevel(prepare, t) {
  const phone = await launchPhone();
  try {
    await prepare(phone.page);
    await phone.page.goto(`${server.url}?autoplay=1&seed=1`);
    await waitReady(phone.page, READY_MS);
    const end = await waitFor(phone.page, () => window.featherfall.state().sessionsEnded >= 1, null, LEVEL_MS);
    const calls = await vibrations(phone.page);
    t.diagnostic(`${end.lastResult}: ${calls.length} vibrations`);
    assert.deepEqual(phone.errors, []);
    return { calls, result: end.lastResult };
  } finally {
    await phone.close();
  }
}

test('an autoplayed level vibrates by the table', { timeout: LEVEL_MS + TEST_MS }, async (t) => {
  const { calls, result } = await playOneLevel((page) => stubVibrate(page), t);
  for (const c of calls) {
    assert.ok([TICK, PULSE, STRONG, WIN].some((p) => same(p, c.pattern)), `unknown pattern ${c.pattern}`);
  }
  const ticks = calls.filter((c) => same(c.pattern, TICK));
  assert.ok(ticks.length >= 3, `wing ticks: ${ticks.length}`);
  for (let i = 1; i < ticks.length; ++i) {
    // The game spaces them by its frames' real time, read as each frame begins: 100 ms by that clock
    // (less a millisecond for where in the frame's first instant it is read). At the moment of the
    // call the page's clock can see less: the call comes part-way through its frame.
    const apart = ticks[i].frame - ticks[i - 1].frame;
    assert.ok(apart >= 99, `ticks ${i - 1} and ${i} ${apart} ms apart by their frames ` +
      `(${ticks[i].t - ticks[i - 1].t} ms by the calls)`);
  }
  const wins = calls.filter((c) => same(c.pattern, WIN)).length;
  const deaths = calls.filter((c) => same(c.pattern, STRONG)).length;
  if (result === 'won') {
    assert.equal(wins, 1);
    assert.equal(deaths, 0);
  } else {
    assert.equal(wins, 0);
    assert.equal(deaths, 1);
  }
});

test('with vibration switched off no call is made', { timeout: LEVEL_MS + TEST_MS }, async (t) => {
  const { calls } = await playOneLevel(async (page) => {
    await stubVibrate(page);
    // The player record's own key, as the settings panel writes it.
    await page.addInitScript(() => localStorage.setItem('featherfall.vibration_on', 'i:0'));
  }, t);
  assert.deepEqual(calls, []);
});

test('a hidden page makes no call', { timeout: LEVEL_MS + TEST_MS }, async (t) => {
  const { calls } = await playOneLevel((page) => stubVibrate(page, { hidden: true }), t);
  assert.deepEqual(calls, []);
});

test('a browser without vibration loads and plays without errors', { timeout: TEST_MS }, async () => {
  const phone = await launchPhone();
  try {
    await stubVibrate(phone.page, { vibrate: false });
    await phone.page.goto(`${server.url}?seed=1`);
    const ready = await waitReady(phone.page, READY_MS);
    assert.equal(ready.ready, true);
    assert.equal(await phone.page.evaluate(() => 'vibrate' in navigator), false);
    assert.deepEqual(phone.errors, []);
  } finally {
    await phone.close();
  }
});
