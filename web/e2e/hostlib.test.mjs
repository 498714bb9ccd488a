// No browser: app/WebHost.js (the page side of the host hooks) in a sandbox with a stand-in window,
// localStorage, beacon and fetch. The analytics queue's bounds, batches, offline hold and fall-backs,
// the collector address check, and how a host's ad answer becomes the game's outcome.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { repo } from './support.mjs';

const source = fs.readFileSync(path.join(repo, 'app', 'WebHost.js'), 'utf8');

class Storage {
  constructor(items = {}) { this.items = { ...items }; }
  getItem(k) { return k in this.items ? this.items[k] : null; }
  setItem(k, v) { this.items[k] = String(v); }
  removeItem(k) { delete this.items[k]; }
}

// A page: its library functions, and what they sent.
function page({ search = '', host = undefined, beacon = () => true, fetch = undefined, items = {}, onLine = true } = {}) {
  const sent = { beacons: [], fetches: [], answers: [], listeners: {} };
  const storage = new Storage(items);
  const win = {
    featherfallHost: host,
    localStorage: storage,
    addEventListener: (type, f) => { sent.listeners[type] = f; },
  };
  const nav = { onLine };
  if (beacon) nav.sendBeacon = (url, blob) => { sent.beacons.push({ url, blob }); return beacon(); };
  const lib = {};
  const sandbox = {
    mergeInto: (_, o) => Object.assign(lib, o),
    LibraryManager: { library: {} },
    window: win, navigator: nav, localStorage: storage, location: { search, href: 'https://game.example/' },
    document: { addEventListener() {}, hidden: false },
    crypto: globalThis.crypto, URL, URLSearchParams, Blob, Promise, JSON, Array, Date, Uint8Array, console: { warn() {} },
    setTimeout: () => 0,  // batches are flushed by hand here
    UTF8ToString: (s) => s,
    Module: { _ff_host_ad_answer: (c) => sent.answers.push(c), _ff_host_set_paused() {}, _ff_host_set_muted() {} },
  };
  if (fetch) sandbox.fetch = (url, init) => { sent.fetches.push({ url, init }); return fetch(); };
  vm.createContext(sandbox);
  vm.runInContext(source, sandbox);
  sandbox.FFHost = lib.$FFHost;
  return { lib, ffhost: lib.$FFHost, storage, sent, nav };
}

const event = (i) => JSON.stringify({ event: 'game_started', level: String(i) });
const queue = (p) => JSON.parse(p.storage.getItem('featherfall-analytics.queue') || '[]');
const bodies = async (p) => Promise.all(p.sent.beacons.map(async (b) => JSON.parse(await b.blob.text())));

test('the collector comes from the page parameter, else the host, and only as http or https', () => {
  const cases = [
    { search: '?collector=https://a.example/c', host: { collector: 'https://b.example/c' }, want: 'https://a.example/c' },
    { search: '', host: { collector: 'http://127.0.0.1:9/c' }, want: 'http://127.0.0.1:9/c' },
    { search: '', host: undefined, want: null },
    { search: '?collector=javascript:alert(1)', host: undefined, want: null },
    { search: '', host: { collector: 'file:///etc/passwd' }, want: null },
    { search: '', host: { collector: 42 }, want: null },
  ];
  for (const c of cases) {
    const p = page(c);
    p.lib.ff_host_init('1.2.3');
    assert.equal(p.ffhost.collector, c.want, JSON.stringify(c));
  }
});

test('without a collector nothing is kept or sent', () => {
  const p = page();
  p.lib.ff_host_init('1.2.3');
  p.lib.ff_host_event(event(1));
  p.ffhost.flush();
  assert.deepEqual(p.sent.beacons, []);
  assert.deepEqual(p.storage.items, {});
});

test('offline the queue is kept in localStorage, bounded to the latest events, and sent in batches once online', async () => {
  const p = page({ search: '?collector=https://c.example/in', onLine: false });
  p.lib.ff_host_init('1.2.3');
  for (let i = 0; i < 230; i++) p.lib.ff_host_event(event(i));
  p.ffhost.flush();
  assert.equal(p.sent.beacons.length, 0);
  const kept = queue(p);
  assert.equal(kept.length, 200);
  assert.equal(kept[0].level, '30', 'the oldest went');
  assert.match(kept[0].install, /^[0-9a-f]{32}$/);
  assert.equal(kept[0].version, '1.2.3');

  // A later page (the same browser) picks the queue up and the same install id.
  const again = page({ search: '?collector=https://c.example/in', items: p.storage.items });
  again.lib.ff_host_init('1.2.3');
  assert.equal(again.sent.beacons.length, 4, 'four batches of 50');
  const sent = (await bodies(again)).flatMap((b) => b.events);
  assert.deepEqual(sent.map((e) => e.level), kept.map((e) => e.level));
  assert.ok(again.sent.beacons.every((b) => b.url === 'https://c.example/in' && b.blob.type.startsWith('text/plain')));
  assert.equal(again.storage.getItem('featherfall-analytics.queue'), null);
  again.lib.ff_host_event(event(999));
  again.ffhost.flush();
  const last = (await bodies(again)).pop().events[0];
  assert.equal(last.install, kept[0].install);
});

test('a refused beacon keeps its events; a damaged queue starts empty', () => {
  const p = page({ search: '?collector=https://c.example/in', beacon: () => false });
  p.lib.ff_host_init('1');
  p.lib.ff_host_event(event(1));
  p.ffhost.flush();
  assert.equal(p.sent.beacons.length, 1);
  assert.equal(queue(p).length, 1);

  for (const damaged of ['{not json', '{"a":1}', '"text"']) {
    const d = page({ search: '?collector=https://c.example/in', items: { 'featherfall-analytics.queue': damaged } });
    d.lib.ff_host_init('1');
    assert.equal(d.sent.beacons.length, 0, damaged);
  }
});

test('without a beacon, fetch with keepalive; a failed fetch keeps the events for the next try', async () => {
  let ok = false;
  const p = page({ search: '?collector=https://c.example/in', beacon: null, fetch: () => (ok ? Promise.resolve({}) : Promise.reject(new Error('down'))) });
  p.lib.ff_host_init('1');
  p.lib.ff_host_event(event(1));
  p.ffhost.flush();
  await new Promise((r) => setImmediate(r));
  assert.equal(p.sent.fetches.length, 1);
  assert.equal(p.sent.fetches[0].init.keepalive, true);
  assert.equal(p.sent.fetches[0].init.credentials, 'omit');
  assert.equal(queue(p).length, 1, 'kept after a failure');
  ok = true;
  p.ffhost.flush();
  await new Promise((r) => setImmediate(r));
  assert.equal(p.sent.fetches.length, 2);
  assert.equal(queue(p).length, 0);
});

test('only an ad resolved to true counts as watched; a rejection or a throw is a failed ad', async () => {
  const cases = [
    { show: () => Promise.resolve(true), want: 0 },
    { show: () => Promise.resolve(false), want: 1 },
    { show: () => Promise.resolve('yes'), want: 1 },
    { show: () => true, want: 0 },  // a plain value is taken as it is
    { show: () => Promise.reject(new Error('no fill')), want: 2 },
    { show: () => { throw new Error('broken'); }, want: 2 },
  ];
  for (const c of cases) {
    const p = page({ host: { showRewardedAd: c.show } });
    p.lib.ff_host_init('1');
    assert.equal(p.lib.ff_host_has_ads(), 1);
    p.lib.ff_host_show_ad();
    await new Promise((r) => setImmediate(r));
    assert.deepEqual(p.sent.answers, [c.want], c.show.toString());
  }
  const none = page({ host: {} });
  assert.equal(none.lib.ff_host_has_ads(), 0);
  assert.equal(page().lib.ff_host_has_ads(), 0);
});
