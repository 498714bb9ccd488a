// A phone on its side: the page shows its turn screen and the game stands still behind it; turned
// upright, the turn screen goes and the level map comes up. (That a drag of the same CSS length
// steers by the same angle on every screen is tested natively: tests/app/WebCanvasTest.cpp.)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { siteUrl, launchPhone, waitReady, PHONE, READY_MS, TEST_MS } from './support.mjs';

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

const turnScreen = () => page.evaluate(() => {
  const turn = document.getElementById('turn');
  return { shown: getComputedStyle(turn).display !== 'none', text: turn.innerText };
});

test('on its side the phone is asked to turn and the game waits; upright it plays', { timeout: TEST_MS }, async () => {
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  await page.goto(`${server.url}?seed=4`);
  // The game is loaded and running its loop, but stands still.
  await page.waitForFunction(() => typeof Module !== 'undefined' && !!Module.calledRun, null, { timeout: READY_MS });
  await page.waitForTimeout(2000);
  const sideways = await turnScreen();
  assert.equal(sideways.shown, true);
  assert.match(sideways.text, /Turn your phone upright/);
  assert.equal(await page.evaluate(() => window.featherfall.turned()), true);
  assert.equal((await page.evaluate(() => window.featherfall.state())).ready, false, 'no game time passes on its side');

  await page.setViewportSize(PHONE);
  const upright = await waitReady(page, READY_MS);
  assert.equal(upright.ready, true);
  assert.equal((await turnScreen()).shown, false);
  // The drawing buffer follows the turn: the portrait frame at 1:1.
  const buffer = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.equal(buffer[0], 720);

  // Back on its side in the level map: the turn screen again.
  await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
  assert.equal((await turnScreen()).shown, true);
  assert.deepEqual(errors, []);
});
