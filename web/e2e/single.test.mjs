// The one-file build, as an ad network would host it: opened straight from disk it reaches the level
// map, fetches nothing, and carries neither a manifest nor a service worker; it is at most 1.2 MB as
// it lies on disk (the strictest ad network's limit is 2 MB of raw HTML), and a browser that cannot
// unpack it is told so.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import zlib from 'node:zlib';
import { pathToFileURL } from 'node:url';
import { singleFile, launchPhone, waitReady, READY_MS, TEST_MS } from './support.mjs';

let phone, page, errors;

before(async () => {
  phone = await launchPhone();
  ({ page, errors } = phone);
});

after(async () => {
  await phone?.close();
});

test('the single file reaches the level map from file:// on its own', { timeout: TEST_MS }, async (t) => {
  assert.ok(fs.existsSync(singleFile), `${singleFile} is built (web/single_file.py)`);
  const url = pathToFileURL(singleFile).href;
  const requests = [];
  page.on('request', (r) => { if (!r.url().startsWith('data:') && !r.url().startsWith('blob:')) requests.push(r.url()); });
  await page.goto(`${url}?seed=4`);
  const ready = await waitReady(page, READY_MS);
  assert.equal(ready.ready, true);
  const raw = fs.statSync(singleFile).size;
  const line = `featherfall e2e: single file ${raw} bytes raw, ${zlib.gzipSync(fs.readFileSync(singleFile), { level: 9 }).length} gzip -9; ` +
    `load -> ready from file:// ${Math.round(await page.evaluate(() => window.featherfall.loadedAt))} ms`;
  console.log(line);
  t.diagnostic(line);
  assert.ok(raw <= 1200000, line);
  assert.deepEqual(requests.map((r) => r.split('?')[0]), [url], 'nothing but the file itself is loaded');
  assert.equal(await page.evaluate(() => document.querySelector('link[rel="manifest"]')), null);
  assert.equal(await page.evaluate(() => 'serviceWorker' in navigator), false);
  assert.equal(phone.context.serviceWorkers().length, 0);
  assert.deepEqual(errors, []);
});

test('without DecompressionStream the single file says it cannot start', { timeout: TEST_MS }, async () => {
  const old = await phone.context.newPage();
  await old.addInitScript(() => { delete window.DecompressionStream; });
  const seen = [];
  old.on('console', (m) => seen.push(m.text()));
  await old.goto(pathToFileURL(singleFile).href);
  await old.waitForFunction(() => document.getElementById('message').textContent.length > 0, null, { timeout: READY_MS });
  assert.match(await old.evaluate(() => document.getElementById('message').textContent),
    /^Featherfall cannot start in this browser: it cannot unpack the game/);
  assert.equal(await old.evaluate(() => typeof Module === 'undefined' || !Module.calledRun), true, 'the loader never ran');
  assert.ok(seen.some((t) => /cannot unpack the game/.test(t)));
  await old.close();
});
