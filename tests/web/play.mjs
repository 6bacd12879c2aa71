// The web edition played in Debian's chromium as on a phone: 390x844 CSS pixels at a
// device pixel ratio of 3, with touch. It checks that
//   - a seeded level on the page ends exactly as the same level of the desktop program;
//   - the route plays by touch: the login signs in, a tap on the home screen's play button
//     starts level 1, the autopilot flies it and the win screen follows;
//   - a reload keeps the player's level and gold (the page's storage), and the ship bought
//     in the shop and the sound turned off in the settings, both by touch;
//   - two fingers at once neither zoom nor scroll the page, and a long press opens no menu;
//   - a hidden page pauses its level behind the pause card and stores its data;
//   - screenshots at 390x844 and 1080x2340 show the game, not an empty canvas;
//   - a browser that refuses storage, or has no WebGL, or a host that serves the page
//     without cross-origin isolation, gets one line saying so, and without storage the
//     game still plays;
//   - given a hosted store (STARHAUL_CLOUD_URL: a local starhaul-cloud that allows the
//     page's origin, started by scripts/web-test), the page signs in there through the
//     browser's requests and its won level reaches the service;
//   - nothing is written to the console as an error, and no script fails.
//
//   node tests/web/play.mjs PAGE_DIR DESKTOP_PROGRAM [SHOTS_DIR]
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { launch, open, PHONE, serve } from "./browser.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const [pageDir, desktop, shotsDir = path.join(pageDir || "build-web", "shots")] = process.argv.slice(2);
if (!pageDir || !desktop) {
  console.error("usage: node tests/web/play.mjs PAGE_DIR DESKTOP_PROGRAM [SHOTS_DIR]");
  process.exit(2);
}
fs.mkdirSync(shotsDir, { recursive: true });

const LEVEL_MS = 180_000;        // a level of about half a minute, on a slow machine
const SCREEN_MS = 60_000;        // the route from one screen to the next
const PLAY_BUTTON = [0.5, 0.729]; // the home screen's play button, as parts of the canvas
// The home screen's buttons in the game's 1080x1920 layout, which the canvas letterboxes.
const UI = { shop: [540, 1720], randomShip: [540, 1270], settings: [970, 110], sound: [750, 370] };
const SHIP_PRICE = 1000;          // the first random ship's price
const SHIP_DRAW_MS = 15_000;      // the shop's draw: five seconds of game time, on a slow machine
// A PNG of one colour at these sizes packs into a few kilobytes; a frame of the game, with
// its stars, nebulae and art, into hundreds.
const MIN_SHOT_BYTES = 60_000;

const failures = [];
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
}

// A finger's tap on the canvas at (x, y) given as parts of its width and height.
async function tap(page, [x, y]) {
  const box = await page.locator("#canvas").boundingBox();
  await page.touchscreen.tap(box.x + box.width * x, box.y + box.height * y);
}

// A tap on a point of the game's 1080x1920 layout.
async function tapUi(page, [x, y]) {
  const box = await page.locator("#canvas").boundingBox();
  const scale = Math.min(box.width / 1080, box.height / 1920);
  await page.touchscreen.tap(box.x + (box.width - 1080 * scale) / 2 + x * scale,
                             box.y + (box.height - 1920 * scale) / 2 + y * scale);
}

async function screenshot(page, name) {
  const file = path.join(shotsDir, name);
  const bytes = (await page.screenshot({ path: file })).length;
  check(bytes >= MIN_SHOT_BYTES, `${name} shows the game (${Math.round(bytes / 1024)} KB)`);
}

function desktopLevelLine() {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "starhaul-web-test-"));
  const run = spawnSync(desktop, ["--headless", "--level", "0", "--autopilot", "--seed", "1", "--data-dir", dataDir],
                        { encoding: "utf8" });
  fs.rmSync(dataDir, { recursive: true, force: true });
  return run.stdout.split("\n").find((line) => line.startsWith("level 0:"));
}

async function sameRunAsDesktop(browser, url) {
  // The device pixel ratio does not change the run; 1 draws the frames fastest.
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 1 });
  const page = await open(context, url + "?level=0&autopilot=1&seed=1", failures);
  const line = await page.waitForLine(/^level 0: /, LEVEL_MS);
  const expected = desktopLevelLine();
  check(line === expected, `the seeded level ends as on the desktop: '${line}' (desktop: '${expected}')`);
  await context.close();
}

async function profileOf(context, url) {
  const page = await open(context, url + "?print-profile=1", failures);
  await page.waitForLine(/^}$/, SCREEN_MS);
  const start = page.lines.lastIndexOf("{");
  const end = page.lines.lastIndexOf("}");
  const profile = JSON.parse(page.lines.slice(start, end + 1).join("\n"));
  await page.close();
  return profile;
}

async function routeByTouch(browser, url) {
  const context = await browser.newContext(PHONE);
  let page = await open(context, url + "?autopilot=1&seed=1", failures);
  await page.waitForLine(/page: first frame drawn/, SCREEN_MS);
  await screenshot(page, "login-390x844.png");
  await page.waitForLine(/^page: screen home$/, SCREEN_MS);
  await screenshot(page, "home-390x844.png");
  // The finger's tap on play, repeated until the home screen leaves (its entry
  // animation takes taps only once it has settled).
  const from = page.lines.length;
  let left = false;
  for (let attempt = 0; attempt < 20 && !left; ++attempt) {
    await tap(page, PLAY_BUTTON);
    left = await page.waitForLine(/^page: screen play$/, 250, from).then(() => true, () => false);
  }
  check(left, "a tap on the home screen's play button starts the level");
  const line = await page.waitForLine(/^level 0: /, LEVEL_MS);
  check(/ won, /.test(line), `level 1 is played to its end: '${line}'`);
  await page.waitForLine(/^page: screen win$/, SCREEN_MS);
  await page.waitForTimeout(1500);
  await screenshot(page, "win-390x844.png");
  await page.waitForLine(/^page: screen home$/, SCREEN_MS, page.lines.length);
  await page.waitForTimeout(1500); // the data folder is stored shortly after each write
  await page.close();

  const profile = await profileOf(context, url);
  check(profile.CurrLevel >= 1 && profile.Gold > 0,
        `a reload keeps the level and the gold won (level ${profile.CurrLevel}, gold ${profile.Gold})`);
  await shipAndSound(context, url, profile);

  // Back in play, flown by nobody (the autopilot would tap the pause card away), then
  // the tab goes to the background.
  page = await open(context, url, failures);
  await page.waitForLine(/^page: screen home$/, SCREEN_MS);
  const before = page.lines.length;
  for (let attempt = 0; attempt < 20; ++attempt) {
    await tap(page, PLAY_BUTTON);
    if (await page.waitForLine(/^page: screen play$/, 250, before).then(() => true, () => false)) break;
  }
  await page.waitForTimeout(4000);
  await screenshot(page, "play-390x844.png");
  await twoFingers(page);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  const hidden = await page.waitForLine(/^page: hidden; paused /, SCREEN_MS);
  check(hidden === "page: hidden; paused 1", `a hidden page pauses its level and stores its data ('${hidden}')`);
  await page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForTimeout(1000);
  await screenshot(page, "paused-390x844.png");
  await context.close();
}

// The player buys a ship in the shop and turns the sound off in the settings, by touch;
// a reload keeps both. A ship costs more than a level pays, so the stored gold is first
// raised in the page's store file while no game has it open (a page of one frame).
async function shipAndSound(context, url, before) {
  const gold = before.Gold + SHIP_PRICE;
  await setStoredGold(context, url, gold);
  const page = await open(context, url, failures);
  await page.waitForLine(/^page: screen home$/, SCREEN_MS);
  await page.waitForTimeout(1500); // the home screen's entry animation
  await tapUi(page, UI.settings);
  await page.waitForTimeout(1000);
  await tapUi(page, UI.sound);
  await page.waitForTimeout(500);
  await tapUi(page, UI.settings); // closes the settings again
  await page.waitForTimeout(2000);
  await tapUi(page, UI.shop);
  await page.waitForTimeout(1000);
  await tapUi(page, UI.randomShip);
  await page.waitForTimeout(SHIP_DRAW_MS);
  await screenshot(page, "shop-390x844.png");
  await page.waitForTimeout(1500); // the data folder is stored shortly after each write
  await page.close();

  const after = await profileOf(context, url);
  const ships = after.ItemsUnlocked.split(",").filter(Boolean).map(Number);
  check(after.Gold === gold - SHIP_PRICE && ships.length === 2 && ships.includes(0) && ships.includes(after.CurrTextureIndex) &&
        after.CurrTextureIndex !== 0,
        `a reload keeps the ship bought and flown (ships '${after.ItemsUnlocked}', flown ${after.CurrTextureIndex}, gold ${after.Gold} of ${gold})`);
  const reopened = await open(context, url + "?frames=1", failures);
  await reopened.waitForLine(/You have left Starhaul/, SCREEN_MS);
  const preferences = await reopened.evaluate(() => FS.readFile("/starhaul/preferences.json", { encoding: "utf8" }));
  check(JSON.parse(preferences).MutePreference === 1, `a reload keeps the sound turned off (${preferences.trim()})`);
  await reopened.close();
}

// Sets the player's stored gold: a page of one frame opens the game's store and leaves the
// game at once; the store's file and its write-ahead log are changed beside the browser
// (SQLite's own module, which folds the log into the file) and written back to the page's
// storage.
async function setStoredGold(context, url, gold) {
  const page = await open(context, url + "?frames=1", failures);
  const left = page.lines.length;
  await page.waitForLine(/You have left Starhaul/, SCREEN_MS);
  await page.waitForLine(/^page: data stored$/, SCREEN_MS, left); // the game's own last store
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "starhaul-web-store-"));
  const files = await page.evaluate(() => {
    const kept = {};
    for (const name of ["cloud.sqlite3", "cloud.sqlite3-wal"])
      if (FS.analyzePath("/starhaul/" + name).exists) kept[name] = Array.from(FS.readFile("/starhaul/" + name));
    return kept;
  });
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), Buffer.from(bytes));
  const edit = spawnSync("python3", ["-c", `import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
changed = db.execute("UPDATE nodes SET value = ? WHERE path LIKE 'users/%/Gold'", (sys.argv[2],)).rowcount
db.commit()
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
db.close()
sys.exit(0 if changed == 1 else 1)`, path.join(folder, "cloud.sqlite3"), String(gold)], { encoding: "utf8" });
  const edited = Array.from(fs.readFileSync(path.join(folder, "cloud.sqlite3")));
  fs.rmSync(folder, { recursive: true, force: true });
  if (edit.status !== 0) throw new Error(`the stored gold was not set: ${edit.stderr}`);
  await page.evaluate((data) => new Promise((stored, failed) => {
    FS.writeFile("/starhaul/cloud.sqlite3", new Uint8Array(data));
    for (const name of ["cloud.sqlite3-wal", "cloud.sqlite3-shm"])
      if (FS.analyzePath("/starhaul/" + name).exists) FS.unlink("/starhaul/" + name);
    FS.syncfs(false, (error) => (error ? failed(error) : stored()));
  }), edited);
  await page.close();
}

// Both halves held at once, then the two fingers spread as a pinch and held long: the page
// neither zooms nor scrolls, and a long press opens no menu.
async function twoFingers(page) {
  const box = await page.locator("#canvas").boundingBox();
  const y = box.y + box.height * 0.6;
  const at = (left, right) => [
    { x: box.x + box.width * left, y, id: 1 },
    { x: box.x + box.width * right, y, id: 2 },
  ];
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(0.3, 0.7) });
  for (const spread of [0.25, 0.2, 0.1])
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(spread, 1 - spread) });
  await page.waitForTimeout(800);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  const menuRefused = await page.evaluate(() => {
    const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
    document.getElementById("canvas").dispatchEvent(event);
    return event.defaultPrevented;
  });
  const view = await page.evaluate(() => [window.visualViewport.scale, window.scrollX, window.scrollY]);
  check(view[0] === 1 && view[1] === 0 && view[2] === 0 && menuRefused,
        `two fingers neither zoom nor scroll the page, a long press opens no menu (scale ${view[0]}, scroll ${view[1]},${view[2]})`);
}

async function largeScreen(browser, url) {
  // 1080x2340 device pixels: a 360x780 screen at a pixel ratio of 3.
  const context = await browser.newContext({ ...PHONE, viewport: { width: 360, height: 780 } });
  const page = await open(context, url, failures);
  await page.waitForLine(/^page: screen home$/, SCREEN_MS);
  await page.waitForTimeout(1500);
  await screenshot(page, "home-1080x2340.png");
  await context.close();
}

// The page against the hosted store: it signs in anonymously with a device secret of its
// own, plays level 1 by autopilot and sends the won run, which the service verifies before
// it raises the level. The test then signs in as the same device and reads the record
// the service holds.
async function hostedStore(browser, url, cloud) {
  if (!cloud) {
    console.log("skip the hosted store: no STARHAUL_CLOUD_URL (scripts/web-test starts one)");
    return;
  }
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 1 });
  const page = await open(context, url + "?autopilot=1&seed=1&cloud=" + encodeURIComponent(cloud), failures);
  const line = await page.waitForLine(/^level 0: /, LEVEL_MS);
  check(/ won, /.test(line), `level 1 is played on the hosted store: '${line}'`);
  const folder = "/starhaul/hosted/" + cloud.replace(/^https?:\/\//, "").replace(/[^A-Za-z0-9.-]/g, "_");
  const credentials = JSON.parse(await page.evaluate(
    (file) => FS.readFile(file, { encoding: "utf8" }), folder + "/cloudCredentials.json"));
  const userId = credentials.anonymous && credentials.anonymous.userId;
  const signIn = await fetch(cloud + "/v1/auth/anonymous", {
    method: "POST", headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ deviceSecret: credentials.deviceSecret }),
  }).then((answer) => answer.json());
  check(Boolean(userId) && signIn.userId === userId,
        `the page signed in at the service, which knows its device (user ${userId}, service: ${signIn.userId})`);
  // The won run is verified by the service before it raises the level: a few seconds.
  let record = {};
  for (let waited = 0; waited < SCREEN_MS && !(record.CurrLevel >= 1); waited += 1000) {
    const answer = await fetch(cloud + "/v1/nodes/users/" + userId, { headers: { Authorization: "Bearer " + signIn.accessToken } });
    record = ((await answer.json()).value) || {};
    if (!(record.CurrLevel >= 1)) await page.waitForTimeout(1000);
  }
  check(record.CurrLevel === 1 && record.Gold > 0,
        `the won level reached the service (level ${record.CurrLevel}, gold ${record.Gold})`);
  await context.close();
}

// What a player meets in a browser that refuses storage (private mode) or has WebGL
// turned off, or on a host that does not isolate the page: one line on the page.
async function refusingBrowsers(browser, url) {
  const cases = [
    { name: "storage refused", refuse: () => Object.defineProperty(window, "indexedDB", { get: () => { throw new Error("denied"); } }),
      line: /nothing is saved/, plays: true },
    { name: "no WebGL", refuse: () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
          return /webgl/.test(type) ? null : getContext.call(this, type, ...rest);
        };
      }, line: /needs WebGL/, plays: false },
    { name: "a host that does not isolate the page",
      refuse: () => Object.defineProperty(window, "crossOriginIsolated", { get: () => false }),
      line: /does not isolate it/, plays: false },
  ];
  for (const c of cases) {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(c.refuse);
    const page = await open(context, url, failures);
    const said = await page.waitForLine(c.line, SCREEN_MS).then(() => true, () => false);
    const notice = await page.locator("#notice").textContent();
    check(said && c.line.test(notice), `${c.name}: the page says so ('${notice}')`);
    if (c.plays)
      check(await page.waitForLine(/^page: screen home$/, SCREEN_MS).then(() => true, () => false),
            `${c.name}: the game still reaches its home screen`);
    await context.close();
  }
}

const { server, url } = await serve(ROOT, pageDir, Number(process.env.STARHAUL_WEB_PORT || 0));
const browser = await launch();
try {
  await hostedStore(browser, url, process.env.STARHAUL_CLOUD_URL);
  await sameRunAsDesktop(browser, url);
  await routeByTouch(browser, url);
  await largeScreen(browser, url);
  await refusingBrowsers(browser, url);
} catch (error) {
  check(false, String(error));
} finally {
  await browser.close();
  server.kill();
}
console.log(failures.length ? `web test: ${failures.length} failed` : "web test: all passed");
process.exit(failures.length ? 1 : 0);
