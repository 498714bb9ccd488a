// The installed game without a network: after one visit the service worker has the site's files, so
// the page reaches the level map with the server gone; a new build's worker takes over and drops the
// old cache. The first visit downloads the game once, compressed: the worker keeps what the page
// loaded. Runs on a copy of the site with a server of its own, which it stops and changes, and whose
// access log counts the bytes.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  repo, siteDir, startServer, launchPhone, waitReady, READY_MS, TEST_MS,
} from './support.mjs';

let copy, server, phone, page, errors, accessLog;

const cacheNames = () => page.evaluate(() => caches.keys());
const workerVersion = () => page.evaluate(async () => {
  const text = await (await fetch('sw.js', { cache: 'no-store' })).text();
  return /const CACHE = '([^']+)'/.exec(text)[1];
});

before(async () => {
  copy = fs.mkdtempSync(path.join(os.tmpdir(), 'featherfall-site-'));
  // With their times: a precompressed copy older than its file counts as stale and is not sent.
  fs.cpSync(siteDir, copy, { recursive: true, preserveTimestamps: true });
  accessLog = path.join(copy, '..', `${path.basename(copy)}.log`);
  server = await startServer(copy, ['--access-log', accessLog]);
  phone = await launchPhone();
  ({ page, errors } = phone);
});

after(async () => {
  await phone?.close();
  await server?.stop();
  if (copy) fs.rmSync(copy, { recursive: true, force: true });
  if (accessLog) fs.rmSync(accessLog, { force: true });
});

// Waits until a worker controls the page: it activates only after installing every file.
const controlled = () => page.waitForFunction(() => !!navigator.serviceWorker.controller, null, { timeout: READY_MS });

// The lines of the access log: { method, path, status, encoding, bytes }.
const answers = () => fs.readFileSync(accessLog, 'utf8').trim().split('\n').filter(Boolean).map((l) => {
  const [method, p, status, encoding, bytes] = l.split(' ');
  return { method, path: p, status: Number(status), encoding, bytes: Number(bytes) };
});

test('a first visit downloads the compressed game once, worker included', { timeout: TEST_MS }, async (t) => {
  await page.goto(`${server.url}?seed=2`);
  await waitReady(page);
  await controlled();
  // The worker is active once every file is in its cache.
  const log = answers();
  const total = log.reduce((sum, a) => sum + a.bytes, 0);
  const gameFiles = fs.readdirSync(copy).filter((f) => /^featherfall\.[0-9a-f]+\.(js|wasm|data)$/.test(f));
  assert.equal(gameFiles.length, 3, gameFiles.join(' '));
  // What the game is as it travels: the encoding the server chose for each of its files.
  let game = 0;
  for (const f of gameFiles) {
    const sent = log.filter((a) => a.path === `/${f}` && a.status === 200);
    assert.equal(sent.length, 1, `${f} sent ${sent.length} times`);
    assert.notEqual(sent[0].encoding, 'identity', `${f} went uncompressed: ${JSON.stringify(log)}`);
    game += fs.statSync(path.join(copy, `${f}${sent[0].encoding === 'br' ? '.br' : '.gz'}`)).size;
  }
  const pages = log.filter((a) => a.status === 200 && (a.path === '/' || a.path.startsWith('/index.html') || a.path.startsWith('/?')));
  assert.ok(pages.length <= 2, `the page came down ${pages.length} times`);
  const line = `featherfall e2e: first visit ${total} bytes in ${log.length} answers ` +
    `(${log.map((a) => `${a.path} ${a.status} ${a.encoding} ${a.bytes}`).join(', ')}); ` +
    `the compressed game ${game} bytes; ratio ${(total / game).toFixed(3)}`;
  console.log(line);
  t.diagnostic(line);
  assert.ok(total <= 1.1 * game, line);
  assert.deepEqual(errors, []);
});

test('a new build replaces the old cache', { timeout: TEST_MS }, async () => {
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
