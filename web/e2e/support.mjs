// What every browser test of the web build shares: where the site and the single file are, the
// server (scripts/test-browser.sh starts one; run alone, a test file starts its own), a phone-sized
// headless Chromium on a fresh profile, the page's test hooks, touch through CDP and a PNG decoder.
import { chromium } from 'playwright-core';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, '..', '..');
export const siteDir = process.env.FF_WEB_SITE || path.join(repo, 'build-web', 'site');
export const singleFile = process.env.FF_WEB_SINGLE || path.join(repo, 'build-web', 'single', 'featherfall.html');

// Generous: SwiftShader on a 2-core CI machine is far slower than a phone. The load time itself is
// measured and printed, never asserted, so a busy machine cannot make a test flake.
export const READY_MS = 60000;
export const LEVEL_MS = 240000;
// No test may hang the run: past this, a test fails and says where it stood.
export const TEST_MS = 150000;

export const PHONE = { width: 390, height: 844 };

// Starts web/serve.py on a free port; resolves to { url, stop }.
export function startServer(dir = siteDir, extra = []) {
  const child = spawn('python3', [path.join(repo, 'web', 'serve.py'), '--dir', dir, '--port', '0', '--quiet', ...extra],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const exited = new Promise((r) => child.on('exit', r));
  return new Promise((resolve, reject) => {
    let out = '';
    const early = (code) => reject(new Error(`serve.py exited (${code}): ${out}`));
    child.on('exit', early);
    // The banner may come in several chunks: settle once, on the first that completes the address.
    const listen = (chunk) => {
      out += chunk;
      const m = /^Serving .* at (http:\/\/\S+)$/m.exec(out);
      if (!m) return;
      child.stdout.off('data', listen);
      child.stdout.resume();
      child.off('exit', early);
      resolve({ url: m[1], stop: async () => { child.kill('SIGTERM'); await exited; } });
    };
    child.stdout.on('data', listen);
  });
}

// The shared server's address, or a server of this test file's own.
export async function siteUrl() {
  if (process.env.FF_WEB_URL) return { url: process.env.FF_WEB_URL.replace(/\/?$/, '/'), stop: async () => {} };
  return startServer();
}

function chromiumPath() {
  if (process.env.FF_CHROMIUM) return process.env.FF_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser']).toString().trim();
}

// Where a page's start-up went, as one line: when each game file had come down (the browser's
// resource timing), then the moments the page and the game marked (window.featherfall.phases), in
// order, and the level map's arrival, all in ms from navigation.
export async function startupPhases(page) {
  const { files, phases, ready } = await page.evaluate(() => ({
    files: performance.getEntriesByType('resource')
      .filter((e) => /featherfall[^/]*\.(js|wasm|data)$/.test(e.name))
      .map((e) => ({ kind: e.name.replace(/.*\./, ''), start: e.startTime, end: e.responseEnd, bytes: e.transferSize })),
    phases: window.featherfall.phases || {},
    ready: window.featherfall.loadedAt,
  }));
  const parts = files.map((f) => `${f.kind} fetched ${Math.round(f.start)}-${Math.round(f.end)}`);
  const marked = Object.entries(phases).sort((a, b) => a[1] - b[1]).map(([name, at]) => `${name} ${Math.round(at)}`);
  return [...parts, ...marked, `ready ${Math.round(ready)}`].join(', ');
}

// A phone: portrait, touch, 3x pixels, on a profile of its own that is removed afterwards, with its
// first page open and watched for errors.
export async function launchPhone() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'featherfall-e2e-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    isMobile: true,
    hasTouch: true,
    viewport: PHONE,
    deviceScaleFactor: 3,
    args: ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  const page = context.pages()[0] || await context.newPage();
  return { context, page, errors: watchErrors(page), close };
}

// Records what a page reports as broken: console errors and uncaught exceptions.
export function watchErrors(page) {
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(`console: ${m.text()} (${m.location().url || 'page'})`);
  });
  page.on('pageerror', (e) => errors.push(`exception: ${e.message}`));
  return errors;
}

export function state(page) {
  return page.evaluate(() => window.featherfall.state());
}

export async function waitFor(page, predicateSource, arg, timeout) {
  await page.waitForFunction(predicateSource, arg, { timeout, polling: 100 });
  return state(page);
}

export function waitReady(page, timeout = READY_MS) {
  return waitFor(page, () => !!(window.featherfall && window.featherfall.state().ready), null, timeout);
}

// Keeps every interface state the page passes through, sampled each animation frame: a result
// screen that the autopilot dismisses quickly is still seen.
export function recordUiStates(page) {
  return page.evaluate(() => {
    window.__seenUiStates = [];
    const sample = () => {
      const s = window.featherfall.state().uiState;
      const seen = window.__seenUiStates;
      if (seen[seen.length - 1] !== s) seen.push(s);
      requestAnimationFrame(sample);
    };
    sample();
  });
}

export function seenUiStates(page) {
  return page.evaluate(() => window.__seenUiStates.slice());
}

// A finger drag sent as raw touch events, the way a phone's browser delivers them.
// onStep(i) runs after each move, e.g. to sample the game's state.
export async function touchDrag(page, from, to, { steps = 12, stepMs = 40, onStep = async () => {} } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const point = (t) => ({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1 });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(0)] });
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(stepMs);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point(i / steps)] });
    await onStep(i);
  }
  await page.waitForTimeout(stepMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The smallest angle between two headings in degrees.
export function headingDelta(a, b) {
  const d = Math.abs(a - b) % 360;
  return d > 180 ? 360 - d : d;
}

// Decodes an 8-bit, non-interlaced PNG (what Chromium's screenshots are) into { width, height,
// channels, pixels }.
export function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8, width = 0, height = 0, colourType = 0;
  const idat = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('latin1', offset + 4, offset + 8);
    const data = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('only 8-bit non-interlaced PNGs');
      colourType = data[9];
    } else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    offset += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[colourType];
  if (!channels) throw new Error(`PNG colour type ${colourType} not handled`);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`PNG filter ${filter}`);
      pixels[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

export function distinctColours(image) {
  const seen = new Set();
  const { pixels, channels } = image;
  for (let i = 0; i < pixels.length; i += channels) {
    let key = 0;
    for (let c = 0; c < Math.min(channels, 3); c++) key = key * 256 + pixels[i + c];
    seen.add(key);
  }
  return seen.size;
}
