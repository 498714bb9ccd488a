// The installed game without a network: after one visit the service worker has the site's files, so
// the page reaches the level map with the server gone; a new build's worker takes over and drops the
// old cache. Runs on a copy of the site with a server of its own, which it stops and changes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  repo, siteDir, startServer, launchPhone, waitReady, READY_MS, TEST_MS,
} from './support.mjs';

let copy, server, phone, page, errors;

const cacheNames = () => page.evaluate(() => caches.keys());
const workerVersion = () => page.evaluate(async () => {
  const text = await (await fetch('sw.js', { cache: 'no-store' })).text();
  return /const CACHE = '([^']+)'/.exec(text)[1];
});

before(async () => {
  copy = fs.mkdtempSync(path.join(os.tmpdir(), 'featherfall-site-'));
  fs.cpSync(siteDir, copy, { recursive: true });
  server = await startServer(copy);
  phone = await launchPhone();
  ({ page, errors } = phone);
});

after(async () => {
  await phone?.close();
  await server?.stop();
  if (copy) fs.rmSync(copy, { recursive: true, force: true });
});

// Waits until a worker controls the page: it activates only after installing every file.
const controlled = () => page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: READY_MS });

test('a new build replaces the old cache', { timeout: TEST_MS }, async () => {
  await page.goto(`${server.url}?seed=2`);
  await waitReady(page);
  await controlled();
  const oldVersion = await workerVersion();
  assert.deepEqual(await cacheNames(), [oldVersion]);

  // A rebuilt page: any changed byte must give a new cache version.
  fs.appendFileSync(path.join(copy, 'index.html'), '\n<!-- rebuilt -->\n');
  execFileSync('python3', [path.join(repo, 'web', 'site_extras.py'), copy], { stdio: 'ignore' });
  await page.reload();
  await waitReady(page);
  const newVersion = await workerVersion();
  assert.notEqual(newVersion, oldVersion);
  await page.waitForFunction(async (v) => (await caches.keys()).join() === v, newVersion, { timeout: READY_MS, polling: 100 });
  assert.deepEqual(errors, []);
});

test('after the first visit the game starts with the network off', { timeout: TEST_MS }, async () => {
  await controlled();
  await server.stop();
  server = null;
  await phone.context.setOffline(true);
  try {
    await page.reload();
    const offline = await waitReady(page);
    assert.equal(offline.ready, true);
    assert.equal(await page.evaluate(() => navigator.onLine), false);
  } finally {
    await phone.context.setOffline(false);
  }
  // The page asks the network for sw.js to look for a newer worker; offline that request fails,
  // and Chromium logs it. Anything else going wrong offline is a fault.
  assert.deepEqual(errors.filter((e) => !/ERR_INTERNET_DISCONNECTED \(\S*\/sw\.js\)$/.test(e)), []);
});
