// The web edition's figures, measured in Debian's chromium at a phone's size:
//   - the page's transfer size, gzip, every file the page loads;
//   - the time from opening the page to its first drawn frame (the login screen);
//   - the frames in play at level 179 with its missiles: the work of each frame and the
//     time between frames, after the first second;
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
const PAGE_FILES = ["index.html", "page.js", "starhaul.js", "starhaul.wasm", "starhaul.data", "starhaul.svg"];
const PLAY_SECONDS = 30;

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

  const hard = await browser.newContext(PHONE);
  const play = await open(hard, url + "?level=179&autopilot=1&seed=1&stats=1", failures);
  await play.waitForTimeout(PLAY_SECONDS * 1000);
  for (const line of play.lines.filter((text) => text.startsWith("frames: ")))
    console.log(`level 179, 390x844 at 3x: ${line}`);
  await hard.close();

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
