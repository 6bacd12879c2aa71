// The page around the game: it checks the browser can run it, sizes the canvas, keeps the
// player's data folder in the browser's storage, treats a hidden tab as an app gone to the
// background, and starts the sound at the first tap.
"use strict";

(function () {
  const DATA_FOLDER = "/starhaul";      // the game's data folder (src/app/web/main.cpp)
  const SAVE_DELAY_MS = 500;            // writes within this time are stored together
  const PORTRAIT = 9 / 16;              // the widest the game is drawn; wider screens letterbox
  const FLAGS = ["autopilot", "mute", "print-profile"]; // query names that are flags: ?autopilot=1
  const OPTIONS = ["level", "seed", "language", "frames"];

  const canvas = document.getElementById("canvas");
  const notice = document.getElementById("notice");
  const query = new URLSearchParams(location.search);
  const say = (line) => { notice.textContent = line; console.warn("page: " + line); };

  if (typeof WebAssembly !== "object") {
    say("This browser is too old to run Starhaul (it has no WebAssembly).");
    return;
  }
  const probe = document.createElement("canvas");
  if (!(probe.getContext("webgl2") || probe.getContext("webgl"))) {
    say("Starhaul needs WebGL, which this browser has turned off.");
    return;
  }

  // The canvas fills the screen inside its safe areas, portrait: a screen wider than the
  // game's widest shape shows it in a centred column. Its pixels follow the device's.
  function fit() {
    const stage = document.getElementById("stage").getBoundingClientRect();
    const style = getComputedStyle(document.getElementById("stage"));
    const width = stage.width - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = stage.height - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const w = Math.floor(Math.min(width, height * PORTRAIT));
    const h = Math.floor(height);
    canvas.style.width = w + "px";
    canvas.style.height = h + "px";
    return [w, h];
  }
  const size = fit();

  const args = [];
  for (const name of OPTIONS) if (query.has(name)) args.push("--" + name, query.get(name));
  for (const name of FLAGS) if (query.get(name) === "1") args.push("--" + name);
  args.push("--size", size[0] + "x" + size[1]);

  // Storage: the data folder is the browser's IndexedDB, read before the game starts and
  // written back shortly after every change, and at once when the page goes away.
  let storing = false, storeAgain = false, storeTimer = 0, storageOff = false;
  function store(done) {
    if (storageOff) { if (done) done(); return; }
    if (storing) { storeAgain = true; if (done) done(); return; }
    storing = true;
    FS.syncfs(false, (error) => {
      storing = false;
      if (error) say("Storage is full or refused: the latest progress is not kept.");
      else console.log("page: data stored");
      if (done) done();
      if (storeAgain) { storeAgain = false; storeSoon(); }
    });
  }
  function storeSoon() {
    clearTimeout(storeTimer);
    storeTimer = setTimeout(() => store(), SAVE_DELAY_MS);
  }
  const inDataFolder = (path) => path && path.startsWith(DATA_FOLDER + "/");

  // Every write, rename or removal in the data folder asks for a store soon after.
  function watchWrites() {
    const write = FS.write, rename = FS.rename, unlink = FS.unlink;
    FS.write = function (stream, ...rest) {
      const written = write.call(this, stream, ...rest);
      if (inDataFolder(stream.path)) storeSoon();
      return written;
    };
    FS.rename = function (from, to) {
      rename.call(this, from, to);
      if (inDataFolder(to)) storeSoon();
    };
    FS.unlink = function (path) {
      unlink.call(this, path);
      if (inDataFolder(path)) storeSoon();
    };
  }

  function mountStorage() {
    FS.mkdir(DATA_FOLDER);
    let idb = null;
    try { idb = window.indexedDB; } catch (error) { idb = null; }
    if (!idb) {
      storageOff = true;
      say("This browser keeps no data here (private mode?): play goes on, but nothing is saved.");
      return;
    }
    FS.mount(IDBFS, {}, DATA_FOLDER);
    Module.addRunDependency("storage");
    FS.syncfs(true, (error) => {
      if (error) {
        storageOff = true;
        say("This browser refused its storage (private mode?): play goes on, but nothing is saved.");
      }
      watchWrites();
      Module.removeRunDependency("storage");
    });
  }

  // Sound: browsers start it only after a tap; it stops while the page is hidden.
  const audio = () => (Module.SDL2 && Module.SDL2.audioContext) || null;
  function wakeAudio() {
    const context = audio();
    if (context && context.state === "suspended" && !document.hidden) context.resume();
  }
  for (const type of ["pointerdown", "touchend", "keydown"])
    window.addEventListener(type, wakeAudio, { capture: true, passive: true });

  // A hidden page is an app in the background: the level waits behind its pause card,
  // the sound stops and the data folder is stored.
  function hide() {
    if (Module._starhaul_enter_background) Module._starhaul_enter_background();
    const context = audio();
    if (context && context.state === "running") context.suspend();
    store(() => console.log("page: hidden; paused " + (Module._starhaul_is_paused ? Module._starhaul_is_paused() : 0)));
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") hide();
    else if (Module._starhaul_enter_foreground) { Module._starhaul_enter_foreground(); wakeAudio(); }
  });
  window.addEventListener("pagehide", hide);

  // A phone's gestures belong to the game: no scroll, zoom, selection or long-press menu.
  for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick"])
    document.addEventListener(type, (event) => { if (event.cancelable) event.preventDefault(); }, { passive: false });
  document.addEventListener("contextmenu", (event) => event.preventDefault());
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);

  // The page's own frame figures: the time each frame's work takes (the game's update
  // and its drawing calls), the time between two frames, and when the first one was
  // drawn. ?stats=1 prints them every 600 frames, leaving out the first second.
  const showStats = query.get("stats") === "1";
  const works = [], gaps = [];
  let frameStart = 0, frameCount = 0, firstFrameAt = 0, previousFrameAt = 0;
  const median = (list) => list[Math.floor(list.length / 2)];
  function report() {
    works.sort((a, b) => a - b);
    gaps.sort((a, b) => a - b);
    const memory = (Module.HEAPU8 ? Module.HEAPU8.length : 0) / (1024 * 1024);
    console.log("frames: " + works.length + ", work median " + median(works).toFixed(2) + " ms, worst " +
                works[works.length - 1].toFixed(2) + " ms; between frames median " + median(gaps).toFixed(2) +
                " ms, worst " + gaps[gaps.length - 1].toFixed(2) + " ms; memory " + memory.toFixed(0) + " MB");
    works.length = 0;
    gaps.length = 0;
  }
  // The route's screens as they come up, for whoever follows the route (the browser test).
  const SCREENS = ["other", "home", "play", "win", "lose"];
  let screen = 0;
  function frameDrawn() {
    const now = performance.now();
    const up = Module._starhaul_screen();
    if (up !== screen) console.log("page: screen " + SCREENS[(screen = up)]);
    if (++frameCount === 1) {
      firstFrameAt = now;
      console.log("page: first frame drawn at " + now.toFixed(0) + " ms");
    }
    if (showStats && now - firstFrameAt > 1000) {
      works.push(now - frameStart);
      gaps.push(now - previousFrameAt);
      if (works.length >= 600) report();
    }
    previousFrameAt = now;
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [mountStorage],
    preMainLoop: () => { frameStart = performance.now(); },
    postMainLoop: frameDrawn,
    onAbort: (what) => say("Starhaul stopped: " + what),
    onGameOver: () => {
      store();
      say("You have left Starhaul: reload the page to play again.");
    },
  };

  const script = document.createElement("script");
  script.src = "starhaul.js";
  script.onerror = () => say("The game could not be loaded: reload the page.");
  document.body.appendChild(script);
})();
