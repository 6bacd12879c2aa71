// The web edition's figures, measured in Debian's chromium at a phone's size:
//   - the page's transfer size, gzip, every file the page loads;
//   - the time from opening the page to its first drawn frame (the login screen);
//   - the frames in play at level 179 with its missiles: the work of each frame and the
//     time between frames, after the first second, with the canvas drawn at the device's
//     pixel ratio (3), at the page's cap (2) and at 1 (?pixel-ratio=);
//   - the browser's own floor: an empty page that only clears a WebGL canvas of the same
//     sizes in each frame, with the game's context settings, and the same page drawing
//     40 and 200 tiny textured quads a frame, one draw call each (the cost of a call);
//   - the wasm memory after the autopilot has played LEVELS levels (20 unless given).
//
//   node bench/web/measure.mjs PAGE_DIR [LEVELS]
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { launch, open, PHONE, serve } from "../../tests/web/browser.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const [pageDir, levelsArgument] = process.argv.slice(2);
if (!pageDir) {
  console.error("usage: node bench/web/measure.mjs PAGE_DIR [LEVELS]");
  process.exit(2);
}
const LEVELS = Number(levelsArgument || 20);
const PAGE_FILES = ["index.html", "page.js", "starhaul.js", "starhaul.worker.js", "starhaul.wasm", "starhaul.data", "starhaul.svg"];
const PLAY_SECONDS = 30;
const FLOOR_SECONDS = 10;

// In the page: a WebGL canvas of 390x844 CSS pixels at ratio, cleared in every animation
// frame (the game's context: no alpha, no antialiasing, a depth buffer), then drawn with
// draws blended 16-pixel quads, each its own call with its own texture as the game's
// sprites are; the time between frames after the first second.
async function clearOnly({ ratio, seconds, draws = 0 }) {
  const canvas = document.getElementById("c");
  canvas.width = Math.floor(390 * ratio);
  canvas.height = Math.floor(844 * ratio);
  const gl = canvas.getContext("webgl2", { alpha: false, antialias: false, depth: true, stencil: false });
  const shader = (type, text) => {
    const made = gl.createShader(type);
    gl.shaderSource(made, text);
    gl.compileShader(made);
    return made;
  };
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER, "attribute vec2 p; attribute vec2 t; varying vec2 v; " +
                                  "void main() { v = t; gl_Position = vec4(p, 0.0, 1.0); }"));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER, "precision mediump float; varying vec2 v; uniform sampler2D s; " +
                                  "void main() { gl_FragColor = texture2D(s, v) * 0.8; }"));
  gl.linkProgram(program);
  gl.useProgram(program);
  const textures = [];
  for (let i = 0; i < draws; ++i) {
    textures.push(gl.createTexture());
    gl.bindTexture(gl.TEXTURE_2D, textures[i]);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 64, 64, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(64 * 64 * 4).fill(200));
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  }
  const vertices = [];
  const w = (16 / 390) * 2, h = (16 / 844) * 2;
  for (let i = 0; i < draws; ++i)
    for (const [a, b] of [[0, 0], [1, 0], [0, 1], [1, 0], [1, 1], [0, 1]])
      vertices.push(-1 + (i % 10) * 0.2 + a * w, -1 + Math.floor(i / 10) * 0.1 + b * h, a, b);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(vertices), gl.STATIC_DRAW);
  gl.enable(gl.BLEND);
  gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
  const position = gl.getAttribLocation(program, "p"), texel = gl.getAttribLocation(program, "t");
  gl.enableVertexAttribArray(position);
  gl.enableVertexAttribArray(texel);
  const gaps = [];
  const start = performance.now();
  let last = start;
  await new Promise((done) => {
    requestAnimationFrame(function frame(now) {
      gl.clearColor(0.03, 0.04, now % 1000 / 1000, 1);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
      for (let i = 0; i < draws; ++i) {
        gl.bindTexture(gl.TEXTURE_2D, textures[i]);
        gl.vertexAttribPointer(position, 2, gl.FLOAT, false, 16, i * 96);
        gl.vertexAttribPointer(texel, 2, gl.FLOAT, false, 16, i * 96 + 8);
        gl.drawArrays(gl.TRIANGLES, 0, 6);
      }
      if (now - start > 1000) gaps.push(now - last);
      last = now;
      if (now - start < seconds * 1000) requestAnimationFrame(frame);
      else done();
    });
  });
  gaps.sort((a, b) => a - b);
  return { size: `${canvas.width}x${canvas.height}`, frames: gaps.length, median: gaps[Math.floor(gaps.length / 2)],
           worst: gaps[gaps.length - 1] };
}

const failures = []; // console errors: reported, the figures still printed
const megabytes = (bytes) => (bytes / (1024 * 1024)).toFixed(2);

let gzipped = 0;
for (const name of PAGE_FILES) {
  const bytes = fs.readFileSync(path.join(pageDir, name));
  const packed = zlib.gzipSync(bytes, { level: 9 }).length;
  gzipped += packed;
  console.log(`size: ${name} ${megabytes(bytes.length)} MB, gzip ${megabytes(packed)} MB`);
}
console.log(`size: the page in all, gzip ${megabytes(gzipped)} MB`);

const { server, url } = await serve(ROOT, pageDir);
const browser = await launch();
try {
  for (let run = 1; run <= 3; ++run) {
    const context = await browser.newContext(PHONE);
    const page = await open(context, url, failures);
    console.log(`first frame, run ${run}: ${(await page.waitForLine(/^page: first frame drawn/, 60_000)).slice(6)}`);
    await context.close();
  }

  for (const ratio of [3, 2, 1]) {
    const hard = await browser.newContext(PHONE);
    const play = await open(hard, url + `?level=179&autopilot=1&seed=1&stats=1&pixel-ratio=${ratio}`, failures);
    await play.waitForTimeout(PLAY_SECONDS * 1000);
    const size = await play.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
    for (const line of play.lines.filter((text) => text.startsWith("frames: ")))
      console.log(`level 179, 390x844 at 3x drawn at ${ratio}x (${size}): ${line}`);
    await hard.close();

    for (const draws of ratio === 1 ? [0, 40, 200] : [0]) {
      const empty = await browser.newContext(PHONE);
      const floor = await empty.newPage();
      await floor.setContent('<canvas id="c" style="width:390px;height:844px"></canvas>');
      const figures = await floor.evaluate(clearOnly, { ratio, seconds: FLOOR_SECONDS, draws });
      console.log(`floor, a clear${draws ? ` and ${draws} draw calls` : " only"} at ${figures.size}: between frames ` +
                  `median ${figures.median.toFixed(2)} ms, worst ${figures.worst.toFixed(2)} ms (${figures.frames} frames)`);
      await empty.close();
    }
  }

  const long = await browser.newContext({ ...PHONE, deviceScaleFactor: 1 });
  const levels = await open(long, url + "?level=0&autopilot=1&seed=1&stats=1", failures);
  for (let played = 0; played < LEVELS; ++played)
    await levels.waitForLine(/^level \d+: /, 600_000, levels.lines.findLastIndex((line) => /^level \d+: /.test(line)) + 1);
  const memory = await levels.evaluate(() => Module.HEAPU8.length);
  console.log(`memory after ${LEVELS} levels: ${megabytes(memory)} MB of wasm memory`);
  await long.close();
} finally {
  await browser.close();
  server.kill();
}
for (const failure of failures) console.log(`console: ${failure}`);
