// The web page on a phone-sized touch screen: it loads with WebGL2 and without errors, the level map
// comes up, a tap starts the level, a drag steers, and what is drawn is a picture, not a blank canvas.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  siteUrl, launchPhone, waitReady, waitFor, state, touchDrag, headingDelta,
  recordUiStates, seenUiStates,
  decodePng, distinctColours, startupPhases, PHONE, READY_MS, TEST_MS,
} from './support.mjs';

let server, phone, page, errors;

before(async () => {
  server = await siteUrl();
  phone = await launchPhone();
  ({ page, errors } = phone);
});

after(async () => {
  await phone?.close();
  await server?.stop();
});

test('the page loads with WebGL2 and no errors, and the level map comes up', { timeout: TEST_MS }, async () => {
  // The sprites are drawn as the level map first shows them and the rest one a frame once it is up,
  // the sounds one a frame once it is up; the game says how long each took.
  const made = [], sounds = [], frames = [];
  page.on('console', (m) => {
    if (/sprites made/.test(m.text())) made.push(m.text());
    if (/sounds made/.test(m.text())) sounds.push(m.text());
    if (/level map came in/.test(m.text())) frames.push(m.text());
  });
  await page.goto(`${server.url}?seed=3`);
  const webgl2 = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return !!canvas && typeof WebGL2RenderingContext === 'function';
  });
  assert.ok(webgl2, 'a canvas with id "canvas" and WebGL2');
  const ready = await waitReady(page, READY_MS);
  assert.equal(ready.ready, true);
  assert.equal(ready.playing, false);
  assert.equal(ready.storage, 'localStorage');
  assert.equal(ready.sessionsEnded, 0);
  assert.equal(ready.lastResult, null);
  const loadedAt = await page.evaluate(() => window.featherfall.loadedAt);
  assert.equal(typeof loadedAt, 'number');
  assert.equal(sounds.length, 0, 'the sounds are made after the map is up, not before');
  assert.equal(made.length, 0, 'the sprites the map does not show are made after it is up');
  const deadline = Date.now() + 20000;
  while ((sounds.length === 0 || made.length === 0) && Date.now() < deadline) await page.waitForTimeout(100);
  console.log(`featherfall e2e: load -> interactive level map ${Math.round(loadedAt)} ms (${frames.join('; ') || 'no frames line'}; ` +
    `then ${made.join('; ') || 'no sprites line'}; ${sounds.join('; ') || 'no sounds line'})`);
  console.log(`featherfall e2e: start-up, ms from navigation: ${await startupPhases(page)}`);
  assert.equal(made.length, 1, 'the sprites are made once');
  const [, before, all] = made[0].match(/(\d+) of (\d+) as the level map/) || [];
  assert.ok(Number(before) > 0 && Number(before) < Number(all), `some sprites, not all, before the map: ${made[0]}`);
  assert.equal(sounds.length, 1, 'the sounds are made once, after the map');
  assert.ok(await page.evaluate(() => !!document.querySelector('link[rel="manifest"]')), 'the page links its manifest');
  assert.deepEqual(errors, []);
});

test('a tap starts the level and a touch drag turns the runner', { timeout: TEST_MS }, async () => {
  const before = await state(page);
  assert.equal(before.playing, false);
  await recordUiStates(page);
  // One tap: the engine hands every press on to the next physics step, so none is lost.
  await page.touchscreen.tap(PHONE.width / 2, PHONE.height * 0.6);
  // The session starts at once; the interface reports InGame when its section has come in.
  const playing = await waitFor(page, () => window.featherfall.state().uiState === 'InGame', null, 20000)
    .catch(async (e) => assert.fail(`${e.message}; states seen: ${(await seenUiStates(page)).join(' ')}`));
  assert.equal(playing.playing, true);
  assert.equal(typeof playing.heading, 'number');

  // Without a finger the heading holds, so a change after the drag is the drag's doing.
  const still = (await state(page)).heading;
  await page.waitForTimeout(300);
  assert.ok(headingDelta((await state(page)).heading, still) < 1, 'the heading holds without a drag');

  const y = PHONE.height * 0.6;
  const during = [];
  // One drag, and the runner turns by it.
  await touchDrag(page, { x: PHONE.width * 0.5, y }, { x: PHONE.width * 0.85, y }, {
    onStep: async () => { const s = await state(page); during.push(`${s.uiState}/${s.playing}/${s.heading}`); },
  });
  // The body turns towards the new heading over a few steps.
  await waitFor(page, (h) => {
    const now = window.featherfall.state().heading;
    const d = Math.abs(now - h) % 360;
    return (d > 180 ? 360 - d : d) > 5;
  }, still, 5000).catch(() => {});
  const after = await state(page);
  assert.equal(typeof after.heading, 'number', 'still a runner after the drag');
  assert.ok(headingDelta(after.heading, still) > 5, `heading ${still} -> ${after.heading}; during: ${during.join(' ')}`);
  assert.deepEqual(errors, []);
});

test('a screenshot of play shows a picture', { timeout: TEST_MS }, async () => {
  const image = decodePng(await page.screenshot());
  assert.equal(image.width, PHONE.width * 3);
  // A blank or single-colour canvas has a handful of colours; a lit 3D scene has hundreds.
  const colours = distinctColours(image);
  assert.ok(colours >= 64, `${colours} distinct colours`);
});

test('a reload comes up again from what the first visit kept, its start-up printed', { timeout: TEST_MS }, async () => {
  await page.reload();
  const ready = await waitReady(page, READY_MS);
  assert.equal(ready.ready, true);
  const loadedAt = await page.evaluate(() => window.featherfall.loadedAt);
  console.log(`featherfall e2e: reload -> interactive level map ${Math.round(loadedAt)} ms; ms from navigation: ${await startupPhases(page)}`);
  assert.deepEqual(errors, []);
});
