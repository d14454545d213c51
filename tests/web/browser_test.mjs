// The web build in Debian's Chromium (headless, WebGL through SwiftShader),
// driven by playwright-core, against a loopback static server that serves the
// built page (scripts/web.sh build) and a loopback analytics receiver. One
// browser for every test; each test has a fresh browser context (storage).
//
//   MIRABELT_SITE    the built page (build-web/site)
//   MIRABELT_NATIVE  a native build folder (mirabelt, png_diff) for the
//                    headless runs the browser's are compared with
//   MIRABELT_OUT     where pictures and traces are left for a look
import {after, before, test} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {chromium} from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const src = path.resolve(here, "../..");
const site = path.resolve(process.env.MIRABELT_SITE || path.join(src, "build-web/site"));
const native = path.resolve(process.env.MIRABELT_NATIVE || path.join(src, "build"));
const out = path.resolve(process.env.MIRABELT_OUT || path.join(src, "build-web/test-output"));
fs.rmSync(out, {recursive: true, force: true});
fs.mkdirSync(out, {recursive: true});

const TYPES = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".css": "text/css",
  ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".mp4": "video/mp4", ".data": "application/octet-stream", ".script": "text/plain"};

// The page, and the test's own files under /t/.
const extra = new Map();
function startSite() {
  return listen(http.createServer((req, res) => {
    const url = new URL(req.url, "http://x");
    const name = decodeURIComponent(url.pathname);
    if (extra.has(name)) {
      res.writeHead(200, {"content-type": "text/plain"});
      res.end(extra.get(name));
      return;
    }
    const file = path.join(site, path.normalize(name === "/" ? "/index.html" : name));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {"content-type": TYPES[path.extname(file)] || "application/octet-stream"});
    fs.createReadStream(file).pipe(res);
  }));
}

// Records the request target of every hit, as bytes.
const hits = [];
function startReceiver() {
  const server = http.createServer((req, res) => {
    hits.push({target: Buffer.from(req.url, "latin1"), ua: req.headers["user-agent"] || ""});
    res.writeHead(200, {"content-type": "image/gif", "access-control-allow-origin": "*"});
    res.end("GIF89a");
  });
  return listen(server);
}

function listen(server) {
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({server, base: `http://127.0.0.1:${server.address().port}`})));
}

let siteServer, receiver, browser;

before(async () => {
  siteServer = await startSite();
  receiver = await startReceiver();
  browser = await chromium.launch({
    executablePath: process.env.MIRABELT_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio"],
  });
});

after(async () => {
  await browser?.close();
  siteServer?.server.close();
  receiver?.server.close();
});

async function openPage(query, {touch = false, context} = {}) {
  const ctx = context || await browser.newContext({viewport: {width: 1024, height: 768}, hasTouch: touch});
  const page = await ctx.newPage();
  const log = [];
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("pageerror: " + e.message));
  await page.goto(`${siteServer.base}/?nosw=1&trace=1&${query}`);
  return {ctx, page, log};
}

const trace = (page) => page.evaluate(() => window.mirabeltTrace.map((l) => JSON.parse(l)));

// Waits (in real time, polling the page) until the trace holds an event.
async function waitForEvent(page, match, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const events = await trace(page);
    const found = events.find(match);
    if (found) return found;
    if (Date.now() > end) throw new Error("no such event in the trace; last: " + JSON.stringify(events.slice(-5)));
    await new Promise((r) => setTimeout(r, 100));
  }
}

function runHeadless(script, name, extraArgs = []) {
  const dir = path.join(out, name);
  fs.mkdirSync(dir, {recursive: true});
  const file = path.join(dir, "script.txt");
  fs.writeFileSync(file, script);
  execFileSync(path.join(native, "mirabelt"), ["--headless", "--script", file, "--seed", "1", "--lang", "en",
    "--view", "1024x768", "--data-dir", path.join(dir, "data"), "--screenshots", dir,
    "--trace", path.join(dir, "trace.jsonl"), ...extraArgs], {env: {...process.env, SDL_AUDIODRIVER: "dummy",
    SDL_VIDEODRIVER: "dummy"}, stdio: ["ignore", "ignore", "pipe"]});
  return fs.readFileSync(path.join(dir, "trace.jsonl"), "utf8").trim().split("\n").map((l) => JSON.parse(l));
}

// The events that a run's order is judged by: all but those whose timing is
// the machine's (an HTTP answer comes when the network gives it) or that say
// where a file went.
function comparable(events) {
  return events.filter((e) => e.ev !== "http.done" && e.ev !== "screenshot" && e.ev !== "log")
    .map((e) => JSON.stringify(e));
}

test("a scripted run in the browser: the headless run's trace, and its pictures in WebGL", async () => {
  // The scripted host answers the live check with nothing unless told; the
  // page's host would answer from live.json. The script says for both.
  // The canvas is read after the frame that follows a screenshot: a frame
  // of its own, so that a tap in the same frame does not change it first.
  const script = "answer availableOnGooglePlay \n" +
    fs.readFileSync(path.join(src, "tests/golden/screens.script"), "utf8").replace(/^(screenshot .*)$/gm, "$1\nwait 0.0167");
  extra.set("/t/screens.script", script);
  const {ctx, page, log} = await openPage("seed=1&lang=en&script=t/screens.script");
  await page.waitForFunction(() => window.mirabeltEvents.ended !== null, null, {timeout: 180000});
  const web = await trace(page);
  fs.writeFileSync(path.join(out, "scripted.web.jsonl"), web.map((e) => JSON.stringify(e)).join("\n") + "\n");
  fs.writeFileSync(path.join(out, "scripted.console.txt"), log.join("\n") + "\n");
  const headless = runHeadless(script, "scripted");
  assert.deepEqual(comparable(web), comparable(headless));

  const shots = Object.fromEntries(Object.entries(await page.evaluate(() => window.mirabeltShots))
    .map(([file, url]) => [path.basename(file), url]));
  const golden = fs.readdirSync(path.join(src, "tests/golden")).filter((f) => f.endsWith(".png"));
  assert.deepEqual(Object.keys(shots).sort(), golden.sort());
  const failed = [];
  for (const [name, url] of Object.entries(shots)) {
    const file = path.join(out, "web_" + name);
    fs.writeFileSync(file, Buffer.from(url.split(",")[1], "base64"));
    // WebGL samples the pictures linearly and blends in its own precision; a
    // mean difference per channel well under what a wrong screen makes.
    // The video's picture is the <video> element's, over the canvas: the
    // canvas is compared around it.
    const regions = name === "play_video.png" ? ["0,0,1024,60", "0,60,270,708", "752,60,272,708", "0,540,1024,228"]
      : ["0,0,1024,768"];
    try {
      execFileSync(path.join(native, "png_diff"), ["--mean", "6", ...regions.flatMap((r) => ["--region", r]),
        path.join(src, "tests/golden", name), file], {stdio: "pipe"});
    } catch (e) {
      failed.push(name + ": " + String(e.stdout).trim());
    }
  }
  assert.deepEqual(failed, []);
  await ctx.close();
});
