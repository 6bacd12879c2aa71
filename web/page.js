// The page around the game: it checks the browser can run it, sizes the canvas, keeps the
// player's data folder in the browser's storage, points the game at a hosted store when the
// page is given one, treats a hidden tab as an app gone to the background, and starts the
// sound at the first tap.
"use strict";

(function () {
  const DATA_FOLDER = "/starhaul";      // the game's data folder (src/app/web/main.cpp)
  const SAVE_DELAY_MS = 500;            // writes within this time are stored together
  const PORTRAIT = 9 / 16;              // the widest the game is drawn; wider screens letterbox
  const MAX_DRAWING_RATIO = 2;          // canvas pixels per CSS pixel at most, unless told otherwise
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
  // The store's worker shares the page's wasm memory, which a browser allows only in a page
  // its host serves cross-origin isolated.
  if (!window.crossOriginIsolated) {
    say("This page's host does not isolate it (Cross-Origin-Opener-Policy and -Embedder-Policy), " +
        "which Starhaul needs to run.");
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

  // The canvas is drawn at the device's pixel ratio up to a cap, MAX_DRAWING_RATIO unless the
  // page's host names another (<meta name="starhaul-pixel-ratio">) or the address asks
  // (?pixel-ratio=3); the browser scales the canvas up to a denser screen. The pixels drawn
  // in every frame grow with the square of the ratio: at 2 instead of 3 they are fewer than
  // half, which keeps the frames even where drawing is slow, for a little sharpness.
  const ratioMeta = document.querySelector('meta[name="starhaul-pixel-ratio"]');
  const ratioCap = Number(query.get("pixel-ratio") || (ratioMeta && ratioMeta.content) || MAX_DRAWING_RATIO);
  const drawingRatio = (device) => Math.min(device, ratioCap >= 1 ? ratioCap : MAX_DRAWING_RATIO);

  // The hosted store, when the page's host names one (<meta name="starhaul-cloud">) or the
  // address has ?cloud=: an http(s) address, nothing but its origin and path. Each hosted
  // store gets a data folder of its own, so that a device's secret and tokens for one are
  // never sent to another, and the embedded store's player stays as it was.
  const configured = document.querySelector('meta[name="starhaul-cloud"]');
  const cloud = cloudAddress(query.get("cloud") || (configured && configured.content) || "");
  const dataFolder = cloud ? DATA_FOLDER + "/hosted/" + cloud.replace(/^https?:\/\//, "").replace(/[^A-Za-z0-9.-]/g, "_")
                           : DATA_FOLDER;
  if (cloud) args.push("--data-dir", dataFolder);
  function cloudAddress(text) {
    if (!text) return "";
    let address = null;
    try { address = new URL(text); } catch (error) { address = null; }
    if (!address || !/^https?:$/.test(address.protocol) || address.username || address.password ||
        address.search || address.hash) {
      say("The hosted store's address '" + text + "' is not an http(s) address: playing on the embedded store.");
      return "";
    }
    return (address.origin + address.pathname).replace(/\/+$/, "");
  }
  // The game reads the hosted store's address from platform.json in its data folder.
  function pointAtCloud() {
    if (!cloud) return;
    FS.mkdirTree(dataFolder);
    FS.writeFile(dataFolder + "/platform.json", JSON.stringify({ cloud: cloud }));
    console.log("page: the hosted store is " + cloud);
  }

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
      pointAtCloud();
      return;
    }
    FS.mount(IDBFS, {}, DATA_FOLDER);
    Module.addRunDependency("storage");
    FS.syncfs(true, (error) => {
      if (error) {
        storageOff = true;
        say("This browser refused its storage (private mode?): play goes on, but nothing is saved.");
      }
      pointAtCloud();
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
  // drawn. ?stats=1 prints them every 600 frames, leaving out the first second of each
  // screen (its build: a level's field, its art).
  const showStats = query.get("stats") === "1";
  const works = [], gaps = [];
  let frameStart = 0, frameCount = 0, screenUpAt = 0, previousFrameAt = 0;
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
    if (up !== screen) {
      console.log("page: screen " + SCREENS[(screen = up)]);
      screenUpAt = now;
    }
    if (++frameCount === 1) {
      screenUpAt = now;
      console.log("page: first frame drawn at " + now.toFixed(0) + " ms");
    }
    if (showStats && now - screenUpAt > 1000) {
      works.push(now - frameStart);
      gaps.push(now - previousFrameAt);
      if (works.length >= 600) report();
    }
    previousFrameAt = now;
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    drawingRatio: drawingRatio,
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
