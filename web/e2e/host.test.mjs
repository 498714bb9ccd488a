// The game inside a host page (a stub of what a portal or ad network provides): rewarded ads that
// credit four times only when watched, the game held still and silent while an ad runs, the
// lifecycle calls in order, the host's pause and mute, and analytics that reach a collector on
// 127.0.0.1, also when they were made offline.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  siteUrl, launchPhone, waitReady, waitFor, state, READY_MS, LEVEL_MS, TEST_MS,
} from './support.mjs';
import { startCollector, stubHostScript } from './collector.mjs';

let server, collector, phone, page, context, errors;
const levels = [];  // what each answered ad left: { answer, end, before, after }
const lost = {};    // level -> attempts lost before it was won (each is its own start, finish and end)

before(async () => {
  server = await siteUrl();
  collector = await startCollector();
  phone = await launchPhone();
  ({ page, context, errors } = phone);
  await page.addInitScript(stubHostScript({ collector: collector.url }));
});

after(async () => {
  await phone?.close();
  await collector?.stop();
  await server?.stop();
});

const calls = () => page.evaluate(() => window.featherfallHost.calls.map((c) => c.slice()));
const audioStates = () => page.evaluate(() => window.__audio.map((c) => c.state));
const queued = () => page.evaluate(() => JSON.parse(localStorage.getItem('featherfall-analytics.queue') || '[]'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function setHidden(hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Waits until the game stands still: game time the same over `ms`.
async function standsStill(ms = 1000) {
  const a = await state(page);
  await sleep(ms);
  const b = await state(page);
  return { a, b };
}

test('rewarded ads: watched credits four times, skipped or failed once; the game holds still and silent meanwhile', { timeout: 5 * LEVEL_MS + TEST_MS }, async (t) => {
  await page.goto(`${server.url}?autoplay=1&rewarded=1&seed=1`);
  await waitReady(page, READY_MS);
  // A key is a gesture: it lets the sound start, so its pause during the ad can be seen.
  await page.keyboard.press('x');
  await waitFor(page, () => window.__audio.length > 0 && window.__audio.every((c) => c.state === 'running'), null, 10000);

  const answers = [true, false, 'fail'];
  const started = Date.now();
  while (levels.length < answers.length) {
    const answer = answers[levels.length];
    const prev = await state(page);
    const adsBefore = await page.evaluate(() => window.featherfallHost.adsShown);
    // Either the success screen asks for an ad, or the level was lost (no ad) and the next one comes.
    const s = await waitFor(page, (n) => window.featherfall.state().ad || window.featherfall.state().sessionsEnded > n,
      prev.sessionsEnded, LEVEL_MS);
    if (!s.ad) {
      t.diagnostic(`level ${prev.level} ${s.lastResult}, no ad`);
      if (s.lastResult !== 'won') lost[prev.level] = (lost[prev.level] || 0) + 1;
      continue;
    }
    // The autopilot goes on pressing while the ad runs: those presses must do nothing.
    const { a, b } = await standsStill(1500);
    assert.equal(b.time, a.time, 'no game time passes during the ad');
    assert.ok(b.ad, 'the ad is still running');
    assert.equal(b.sessionsEnded, prev.sessionsEnded, 'the session stays open until the answer');
    assert.equal(b.coins, prev.coins, 'nothing is credited before the answer');
    assert.deepEqual([...new Set(await audioStates())], ['suspended'], 'no sound during the ad');
    assert.equal(await page.evaluate(() => window.featherfallHost.adsShown), adsBefore + 1, 'one ad per press');

    if (answer === 'fail') await context.setOffline(true);  // the end of this level is made offline
    await page.evaluate((x) => window.__answerAd(x), answer);
    const done = await waitFor(page, (n) => {
      const st = window.featherfall.state();
      return st.sessionsEnded > n && st.ready;
    }, prev.sessionsEnded, READY_MS);
    const end = (await calls()).filter((c) => c[0] === 'levelEnd').pop()[1];
    t.diagnostic(`ad answered ${answer}: ${JSON.stringify(end)}`);

    const factor = answer === true ? 4 : 1;
    assert.equal(end.result, 'won');
    assert.equal(end.rewarded, answer === true);
    assert.equal(end.credited, Math.trunc(end.coins * Math.max(1, end.multiplier) * factor));
    assert.equal(done.coins - prev.coins, end.credited, 'the record holds the credit');
    assert.equal(done.hudCoins, done.coins, 'the coin counter shows what the record holds');
    assert.equal(await page.evaluate(() => localStorage.getItem('featherfall.coin')), `i:${done.coins}`);
    assert.equal(done.level, prev.level + 1);
    assert.ok(done.time > b.time, 'time runs again');
    await waitFor(page, () => window.__audio.every((c) => c.state === 'running'), null, 10000);
    // A level without coins pays 0 whatever the answer: that answer is given again on the next one.
    if (end.coins > 0) levels.push({ answer, end, before: prev, after: done });
  }
  t.diagnostic(`three answered ads in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  assert.deepEqual(errors, []);
});

test('analytics made offline wait in localStorage and arrive once the page is back online', { timeout: TEST_MS }, async () => {
  assert.equal(levels.length, 3, 'needs the levels played above');
  const offlineLevel = String(levels[2].before.level);
  const arrived = () => collector.events.filter((e) => e.event === 'session_end' && String(e.level) === offlineLevel);
  // (A level answered offline and given again for want of coins is in the queue too.)
  await sleep(2500);
  assert.equal(arrived().length, 0, 'nothing goes out offline');
  const waiting = await queued();
  assert.ok(waiting.some((e) => e.event === 'game_finished' && e.level === offlineLevel), JSON.stringify(waiting));
  assert.ok(waiting.some((e) => e.event === 'session_end'));

  await context.setOffline(false);
  const deadline = Date.now() + 20000;
  while (arrived().length === 0 && Date.now() < deadline) await sleep(200);
  assert.equal(arrived().length, 1, 'the offline session end arrives once');
  assert.equal((await queued()).length, 0, 'the queue is empty once sent');
});

test('every event reaches the collector once, in batches, with the install id and version and nothing personal', { timeout: TEST_MS }, async () => {
  assert.equal(levels.length, 3, 'needs the levels played above');
  await sleep(2000);
  const ev = collector.events;
  assert.ok(collector.requests.every((r) => r.method === 'POST' && r.url === '/collect'), JSON.stringify(collector.requests));
  assert.ok(collector.requests.length < ev.length, 'events travel in batches');
  for (const { before: b, end } of levels) {
    const level = String(b.level);
    // A level lost first is played again: every attempt starts, finishes and ends once.
    const attempts = 1 + (lost[b.level] || 0);
    assert.equal(ev.filter((e) => e.event === 'game_started' && e.level === level).length, attempts, `game_started ${level}`);
    const finished = ev.filter((e) => e.event === 'game_finished' && e.level === level);
    assert.equal(finished.length, attempts, `game_finished ${level}`);
    assert.equal(finished.filter((e) => e.level_completed === true && e.score === 1).length, 1, `one won finish ${level}`);
    const ends = ev.filter((e) => e.event === 'session_end' && e.level === b.level && e.result === 'won');
    assert.equal(ends.length, 1, `session_end ${level}`);
    assert.equal(ends[0].credited, end.credited);
    assert.equal(ends[0].rewarded, end.rewarded);
  }
  const ids = new Set(ev.map((e) => e.install));
  assert.equal(ids.size, 1, 'one install id');
  assert.match([...ids][0], /^[0-9a-f]{32}$/);
  const allowed = new Set(['event', 'level', 'level_completed', 'score', 'result', 'coins', 'multiplier', 'credited',
    'rewarded', 'seconds', 'install', 'version', 'time']);
  for (const e of ev) {
    assert.match(e.version, /^\d+\.\d+\.\d+$/);
    assert.deepEqual(Object.keys(e).filter((k) => !allowed.has(k)), [], `only the game's own fields: ${JSON.stringify(e)}`);
  }
});

test('the host hears of play in order and its pause and mute are obeyed', { timeout: LEVEL_MS + TEST_MS }, async () => {
  assert.equal(levels.length, 3, 'needs the levels played above');
  // The next level is being played by the autopilot.
  await waitFor(page, () => window.featherfall.state().playing, null, READY_MS);
  await sleep(500);
  await setHidden(true);
  const hidden = await standsStill();
  assert.equal(hidden.b.time, hidden.a.time, 'a hidden page stands still');
  await setHidden(false);
  await page.evaluate(() => window.featherfallHost.setPaused(true));
  const paused = await standsStill();
  assert.equal(paused.b.time, paused.a.time, 'a paused game stands still');
  await page.evaluate(() => window.featherfallHost.setPaused(false));
  await page.evaluate(() => window.featherfallHost.setMuted(true));
  await waitFor(page, () => window.__audio.every((c) => c.state === 'suspended'), null, 10000);
  assert.ok((await state(page)).time > paused.b.time, 'muted, the game plays on');
  await page.evaluate(() => window.featherfallHost.setMuted(false));
  await waitFor(page, () => window.__audio.every((c) => c.state === 'running'), null, 10000);

  const seen = (await calls()).map((c) => (typeof c[1] === 'string' ? `${c[0]}:${c[1]}` : c[0]));
  assert.equal(seen[0], 'gameReady', seen.join(' '));
  const text = seen.slice(1).join(' ');
  // Each level: start, stop at its result, the ad for a win, then the level's end.
  const levelsSeen = text.match(/gameplayStart:level_start gameplayStop:result (showRewardedAd )?levelEnd/g) || [];
  assert.ok(levelsSeen.length >= 3, text);
  assert.ok(levelsSeen.filter((l) => l.includes('showRewardedAd')).length >= 3, text);
  assert.ok(text.endsWith('gameplayStart:level_start gameplayStop:hidden gameplayStart:visible ' +
    'gameplayStop:paused gameplayStart:resumed'), text);
  // Nothing but these, and never two starts or two stops in a row.
  let playing = false;
  for (const c of seen.slice(1)) {
    if (c.startsWith('gameplayStart')) { assert.ok(!playing, text); playing = true; }
    if (c.startsWith('gameplayStop')) { assert.ok(playing, text); playing = false; }
    if (c === 'levelEnd' || c === 'showRewardedAd') assert.ok(!playing, text);
  }
  assert.deepEqual(errors, []);
});
