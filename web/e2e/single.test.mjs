// The one-file build, as an ad network would host it: opened straight from disk it reaches the level
// map, fetches nothing, and carries neither a manifest nor a service worker.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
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
  t.diagnostic(`single file load -> ready: ${Math.round(await page.evaluate(() => window.featherfall.loadedAt))} ms`);
  assert.deepEqual(requests.map((r) => r.split('?')[0]), [url], 'nothing but the file itself is loaded');
  assert.equal(await page.evaluate(() => document.querySelector('link[rel="manifest"]')), null);
  assert.equal(await page.evaluate(() => 'serviceWorker' in navigator), false);
  assert.equal(phone.context.serviceWorkers().length, 0);
  assert.deepEqual(errors, []);
});
