// Frames in play on a 3x phone: the canvas's drawing buffer is the render resolution, not the
// screen's, and a frame of play is measured against a trivial WebGL2 page (clear and one full-screen
// quad into a drawing buffer of the same size) in the same browser. The figures are printed, never
// asserted: a busy machine makes them slower, not wrong.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  siteUrl, launchPhone, waitReady, waitFor, READY_MS, LEVEL_MS, TEST_MS,
} from './support.mjs';

let server, phone, page, errors;
const SAMPLE_MS = 5000;

before(async () => {
  server = await siteUrl();
  phone = await launchPhone();
  ({ page, errors } = phone);
});

after(async () => {
  await phone?.close();
  await server?.stop();
});

// Intervals between animation frames over `ms`, as { median, mean, over50, count } in ms.
function frameIntervals(ms) {
  return page.evaluate((ms) => new Promise((resolve) => {
    // The page's own requestAnimationFrame, not the wrapped one that times the game's callbacks.
    const raf = window.__unwrappedRaf || requestAnimationFrame;
    const times = [];
    const tick = (t) => {
      times.push(t);
      if (t - times[0] < ms) raf(tick);
      else {
        const d = times.slice(1).map((x, i) => x - times[i]).sort((a, b) => a - b);
        resolve({
          median: d[Math.floor(d.length / 2)],
          mean: d.reduce((a, b) => a + b, 0) / d.length,
          over50: d.filter((x) => x > 50).length,
          count: d.length,
        });
      }
    };
    raf(tick);
  }), ms);
}

// The least a WebGL2 page can draw: a clear and one full-screen quad each frame, into a canvas that
// fills the window with a drawing buffer of the given size.
const TRIVIAL = `<!DOCTYPE html><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}
canvas{position:fixed;inset:0;width:100%;height:100%;display:block}</style>
<canvas id="c"></canvas><script>
const c = document.getElementById('c');
c.width = WIDTH; c.height = HEIGHT;
const gl = c.getContext('webgl2', { antialias: false, depth: false, alpha: false });
const shader = (type, src) => { const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s; };
const p = gl.createProgram();
gl.attachShader(p, shader(gl.VERTEX_SHADER, '#version 300 es\\nin vec2 a; out vec2 v; void main() { v = a * 0.5 + 0.5; gl_Position = vec4(a, 0.0, 1.0); }'));
gl.attachShader(p, shader(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision mediump float; in vec2 v; uniform float t; out vec4 o; void main() { o = vec4(v, fract(t), 1.0); }'));
gl.linkProgram(p);
gl.useProgram(p);
const b = gl.createBuffer();
gl.bindBuffer(gl.ARRAY_BUFFER, b);
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
const t = gl.getUniformLocation(p, 't');
const frame = (now) => {
  gl.viewport(0, 0, c.width, c.height);
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.uniform1f(t, now / 1000);
  gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
</script>`;

test('in play the drawing buffer is the render resolution; a frame against a trivial WebGL2 page', { timeout: LEVEL_MS + TEST_MS }, async (t) => {
  // The main thread's work in each animation frame callback (the game's frame and its GL calls; the
  // drawing itself happens in the browser's GPU process).
  await page.addInitScript(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.__unwrappedRaf = raf;
    window.__frameWork = [];
    window.requestAnimationFrame = (cb) => raf((now) => {
      const start = performance.now();
      cb(now);
      window.__frameWork.push(performance.now() - start);
    });
  });
  await page.goto(`${server.url}?autoplay=1&seed=1`);
  await waitReady(page, READY_MS);
  await waitFor(page, () => window.featherfall.state().uiState === 'InGame', null, READY_MS);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { width: c.width, height: c.height, css: c.clientWidth, ratio: devicePixelRatio };
  });
  // 390 x 844 CSS px at 3x is 1170 x 2532 device pixels; the game renders 720 wide.
  assert.equal(canvas.ratio, 3);
  assert.equal(canvas.width, 720, `drawing buffer ${canvas.width} x ${canvas.height}`);
  assert.equal(canvas.height, Math.floor(720 * 2532 / 1170));

  await page.evaluate(() => { window.__frameWork.length = 0; });
  const game = await frameIntervals(SAMPLE_MS);
  const work = await page.evaluate(() => {
    const w = window.__frameWork.slice().sort((a, b) => a - b);
    return w[Math.floor(w.length / 2)];
  });
  const stillPlaying = (await page.evaluate(() => window.featherfall.state())).playing;
  if (process.env.FF_FRAMES_SHOT) await page.screenshot({ path: process.env.FF_FRAMES_SHOT });
  assert.deepEqual(errors, []);

  // A page of its own in the same browser, once the game's page (and its GL context) is gone.
  await page.close();
  page = await phone.context.newPage();
  await page.setContent(TRIVIAL.replace('WIDTH', canvas.width).replace('HEIGHT', canvas.height));
  await page.waitForTimeout(500);
  const trivial = await frameIntervals(SAMPLE_MS);

  const fmt = (f) => `median ${f.median.toFixed(1)} ms (${(1000 / f.median).toFixed(1)} fps), mean ${f.mean.toFixed(1)} ms, ` +
    `${f.over50} of ${f.count} over 50 ms`;
  const line = `featherfall e2e: frames at 390x844x3, drawing buffer ${canvas.width}x${canvas.height}: ` +
    `game in play ${fmt(game)}${stillPlaying ? '' : ' (the level ended while sampled)'}, main-thread work per callback ` +
    `median ${work.toFixed(1)} ms; trivial page ${fmt(trivial)}; ` +
    `ratio ${(game.median / trivial.median).toFixed(2)} (median), ${(game.mean / trivial.mean).toFixed(2)} (mean)`;
  console.log(line);
  t.diagnostic(line);
});
