// The site's tools without a browser: what web/serve.py serves and refuses, and what
// web/site_extras.py writes (icons that decode, a worker whose cache version follows the files).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { repo, startServer, decodePng } from './support.mjs';

let dir, site, server;

function get(url, requestPath, method = 'GET', headers = {}) {
  const { hostname, port } = new URL(url);
  return new Promise((resolve, reject) => {
    const req = http.request({ hostname, port, path: requestPath, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

const extras = (folder) => execFileSync('python3', [path.join(repo, 'web', 'site_extras.py'), folder]).toString();
const workerOf = (folder) => {
  const text = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  return { version: /const CACHE = '([^']+)'/.exec(text)[1], files: JSON.parse(/const FILES = (\[.*\]);/.exec(text)[1]) };
};

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'featherfall-tools-'));
  site = path.join(dir, 'site');
  fs.mkdirSync(path.join(site, 'empty'), { recursive: true });
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>t</title>');
  fs.writeFileSync(path.join(site, 'featherfall.js'), 'var x = 1;');
  fs.writeFileSync(path.join(site, 'featherfall.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  fs.writeFileSync(path.join(site, 'featherfall.data'), Buffer.alloc(16, 7));
  // A content-hashed file with its precompressed copies, and a file whose copy is stale.
  fs.writeFileSync(path.join(site, 'featherfall.0123abcd.wasm'), Buffer.alloc(4096, 1));
  fs.writeFileSync(path.join(site, 'featherfall.0123abcd.wasm.gz'), zlib.gzipSync(Buffer.alloc(4096, 1)));
  fs.writeFileSync(path.join(site, 'featherfall.0123abcd.wasm.br'), zlib.brotliCompressSync(Buffer.alloc(4096, 1)));
  fs.writeFileSync(path.join(site, 'stale.js.gz'), zlib.gzipSync('var old = 1;'));
  fs.writeFileSync(path.join(site, 'stale.js'), 'var fresh = 2;');
  const past = new Date(Date.now() - 60000);
  fs.utimesSync(path.join(site, 'stale.js.gz'), past, past);
  fs.writeFileSync(path.join(dir, 'secret.txt'), 'outside the site');
  fs.symlinkSync(path.join(dir, 'secret.txt'), path.join(site, 'link.txt'));
  extras(site);
  server = await startServer(site);
});

after(async () => {
  await server?.stop();
  fs.rmSync(dir, { recursive: true, force: true });
});

test('serve.py answers the site files with their types and no-cache', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8'],
    ['/index.html?autoplay=1', 'text/html; charset=utf-8'],
    ['/featherfall.js', 'text/javascript; charset=utf-8'],
    ['/featherfall.wasm', 'application/wasm'],
    ['/featherfall.data', 'application/octet-stream'],
    ['/manifest.webmanifest', 'application/manifest+json'],
    ['/icon-192.png', 'image/png'],
    ['/sw.js', 'text/javascript; charset=utf-8'],
  ];
  for (const [p, type] of cases) {
    const res = await get(server.url, p);
    assert.equal(res.status, 200, p);
    assert.equal(res.headers['content-type'], type, p);
    assert.equal(res.headers['cache-control'], 'no-cache', p);
  }
  const wasm = await get(server.url, '/featherfall.wasm');
  assert.deepEqual([...wasm.body], [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]);
  const head = await get(server.url, '/featherfall.data', 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], '16');
  assert.equal(head.body.length, 0);
});

test('serve.py sends the precompressed copy the client accepts, with ETags and cache lives', async () => {
  const wasm = '/featherfall.0123abcd.wasm';
  const cases = [
    // [Accept-Encoding, the encoding sent]
    [undefined, undefined],
    ['gzip', 'gzip'],
    ['gzip, deflate, br', 'br'],
    ['br;q=0, gzip', 'gzip'],
    ['identity', undefined],
  ];
  const tags = new Set();
  for (const [accept, sent] of cases) {
    const res = await get(server.url, wasm, 'GET', accept ? { 'Accept-Encoding': accept } : {});
    assert.equal(res.status, 200, accept);
    assert.equal(res.headers['content-encoding'], sent, accept);
    assert.equal(res.headers['content-type'], 'application/wasm', accept);
    assert.equal(res.headers.vary, 'Accept-Encoding', accept);
    // A content-hashed name is kept for a year; its bytes never change.
    assert.equal(res.headers['cache-control'], 'public, max-age=31536000, immutable', accept);
    const body = sent === 'br' ? zlib.brotliDecompressSync(res.body) : sent === 'gzip' ? zlib.gunzipSync(res.body) : res.body;
    assert.deepEqual(body, Buffer.alloc(4096, 1), accept);
    tags.add(res.headers.etag);
  }
  assert.equal(tags.size, 3, 'one ETag per encoding');

  // Revalidation: the ETag of what was sent gets 304 and no body; another one the file.
  const first = await get(server.url, '/index.html');
  assert.match(first.headers.etag, /^"[0-9a-f]+"$/);
  assert.equal(first.headers['cache-control'], 'no-cache');
  const again = await get(server.url, '/index.html', 'GET', { 'If-None-Match': first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  assert.equal(again.headers.etag, first.headers.etag);
  const other = await get(server.url, '/index.html', 'GET', { 'If-None-Match': '"0000"' });
  assert.equal(other.status, 200);

  // A copy older than its file is left over from an earlier build: the file goes instead.
  const stale = await get(server.url, '/stale.js', 'GET', { 'Accept-Encoding': 'gzip' });
  assert.equal(stale.headers['content-encoding'], undefined);
  assert.equal(stale.body.toString(), 'var fresh = 2;');
});

test('serve.py serves nothing outside the folder and lists no folder', async () => {
  const refused = [
    ['/../secret.txt', 403],
    ['/%2e%2e/secret.txt', 403],
    ['/empty/..%2f..%2fsecret.txt', 403],
    ['/empty/%2E%2E/%2E%2E/secret.txt', 403],
    ['/link.txt', 404],            // a symbolic link that points out of the site
    ['/empty/', 404],              // a folder without an index is not listed
    ['/empty', 404],
    ['/nothing-here.js', 404],
    ['/index.html%00.png', 404],
  ];
  for (const [p, status] of refused) {
    const res = await get(server.url, p);
    assert.equal(res.status, status, p);
    assert.ok(!res.body.toString().includes('outside the site'), p);
  }
  const post = await get(server.url, '/index.html', 'POST');
  assert.equal(post.status, 501);
});

test('site_extras.py writes icons, the manifest and a worker that lists the site', () => {
  for (const size of [192, 512]) {
    const image = decodePng(fs.readFileSync(path.join(site, `icon-${size}.png`)));
    assert.deepEqual([image.width, image.height, image.channels], [size, size, 4]);
  }
  const favicon = fs.readFileSync(path.join(site, 'favicon.ico'));
  assert.deepEqual([favicon.readUInt16LE(2), favicon.readUInt16LE(4)], [1, 1], 'an icon file with one image');
  assert.equal(decodePng(favicon.subarray(favicon.readUInt32LE(18))).width, 32);

  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Featherfall');
  assert.equal(manifest.orientation, 'portrait');
  for (const i of manifest.icons) assert.ok(fs.existsSync(path.join(site, i.src)), i.src);

  const { files } = workerOf(site);
  // The page once, as ./; the precompressed copies are the server's business.
  assert.deepEqual(files, ['./', 'favicon.ico', 'featherfall.0123abcd.wasm', 'featherfall.data', 'featherfall.js',
    'featherfall.wasm', 'icon-192.png', 'icon-512.png', 'manifest.webmanifest', 'stale.js']);
});

test('the cache version changes with any file of the site and only then', () => {
  const before = workerOf(site).version;
  extras(site);
  assert.equal(workerOf(site).version, before, 'an unchanged site keeps its cache');
  for (const name of ['featherfall.data', 'featherfall.wasm', 'index.html']) {
    const file = path.join(site, name);
    const original = fs.readFileSync(file);
    const changed = Buffer.from(original);
    changed[changed.length - 1] ^= 1;
    fs.writeFileSync(file, changed);
    extras(site);
    assert.notEqual(workerOf(site).version, before, name);
    fs.writeFileSync(file, original);
    extras(site);
    assert.equal(workerOf(site).version, before, `${name} restored`);
  }
});
