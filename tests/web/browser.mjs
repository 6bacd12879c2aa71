// What the browser test and the page's benchmark share: the page's server, Debian's
// chromium, and pages whose console lines can be waited for.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { chromium } from "playwright-core";

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM to its path)");
}

// The page's server on 127.0.0.1 at port (0: a free one); resolves to it and its address.
export function serve(root, pageDir, port = 0) {
  const server = spawn("python3", [path.join(root, "scripts/web-serve"), pageDir, String(port)],
                       { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    server.stdout.on("data", (data) => {
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(data));
      if (match) resolve({ server, url: match[0] });
    });
    server.on("exit", (code) => reject(new Error(`web-serve left with ${code}`)));
  });
}

// A page whose console lines are kept, with a wait for the first line that matches; a
// console error or a failed script is added to failures.
export async function open(context, url, failures) {
  const page = await context.newPage();
  const lines = [];
  const waiters = [];
  page.on("console", (message) => {
    const text = message.text();
    if (message.type() === "error") {
      failures.push(`console error: ${text}`);
      console.log(`FAIL console error: ${text}`);
    }
    lines.push(text);
    for (const waiter of [...waiters]) if (waiter.pattern.test(text)) waiter.resolve(text);
  });
  page.on("pageerror", (error) => { failures.push(`script error: ${error}`); console.log(`FAIL script error: ${error}`); });
  page.lines = lines;
  page.waitForLine = (pattern, timeout, from = 0) => {
    const seen = lines.slice(from).find((line) => pattern.test(line));
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = { pattern, resolve: (line) => { clearTimeout(timer); resolve(line); } };
      const timer = setTimeout(() => {
        waiters.splice(waiters.indexOf(waiter), 1);
        reject(new Error(`no console line like ${pattern} within ${timeout / 1000} s`));
      }, timeout);
      waiters.push(waiter);
    });
  };
  await page.goto(url);
  return page;
}

// Debian's chromium, headless: software WebGL, no calls home from a machine without a
// network, and frames as fast as they are drawn, so that a level takes its game time and
// no more.
export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--enable-unsafe-swiftshader", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run", "--disable-quic", "--disable-gpu-vsync", "--disable-frame-rate-limit"],
  });
}
