// A host without a collector or an ad network: the rewarded button credits as the normal one, the
// lifecycle calls still arrive, and no request leaves the site.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { siteUrl, launchPhone, waitReady, waitFor, READY_MS, LEVEL_MS, TEST_MS } from './support.mjs';
import { startCollector, stubHostScript } from './collector.mjs';

let server, collector, phone, page, errors;
const requests = [];

before(async () => {
  server = await siteUrl();
  collector = await startCollector();
  phone = await launchPhone();
  ({ page, errors } = phone);
  await page.addInitScript(stubHostScript({ ads: false }));
  page.on('request', (r) => requests.push(r.url()));
});

after(async () => {
  await phone?.close();
  await collector?.stop();
  await server?.stop();
});

test('without a collector nothing is sent, and without an ad network the rewarded button credits once', { timeout: LEVEL_MS + TEST_MS }, async (t) => {
  await page.goto(`${server.url}?autoplay=1&rewarded=1&seed=1`);
  const first = await waitReady(page, READY_MS);
  const done = await waitFor(page, () => {
    const s = window.featherfall.state();
    return s.sessionsEnded >= 1 && s.ready;
  }, null, LEVEL_MS);
  await new Promise((r) => setTimeout(r, 2000));
  const calls = await page.evaluate(() => window.featherfallHost.calls);
  const end = calls.filter((c) => c[0] === 'levelEnd').pop()[1];
  t.diagnostic(JSON.stringify(end));
  assert.equal(end.rewarded, false);
  assert.equal(end.credited, Math.trunc(end.coins * Math.max(1, end.multiplier)));
  assert.equal(done.coins - first.coins, end.credited);
  assert.deepEqual(calls.slice(0, 3).map((c) => c.join(':')), ['gameReady', 'gameplayStart:level_start', 'gameplayStop:result']);

  const origin = new URL(server.url).origin;
  assert.deepEqual(requests.filter((u) => !u.startsWith(origin) && !u.startsWith('blob:') && !u.startsWith('data:')), []);
  assert.deepEqual(collector.requests, []);
  assert.equal(await page.evaluate(() => localStorage.getItem('featherfall-analytics.queue')), null);
  assert.equal(await page.evaluate(() => localStorage.getItem('featherfall-analytics.install')), null);
  assert.deepEqual(errors, []);
});
