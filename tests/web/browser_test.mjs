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
import {execFile, execFileSync} from "node:child_process";
import {promisify} from "node:util";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {chromium} from "playwright-core";

const execFileAsync = promisify(execFile);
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
    args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio",
      "--autoplay-policy=user-gesture-required"],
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

// The same script headless on the native build (asynchronously: this
// process's servers answer it meanwhile).
async function runHeadless(script, name, extraArgs = []) {
  const dir = path.join(out, name);
  fs.mkdirSync(dir, {recursive: true});
  const file = path.join(dir, "script.txt");
  fs.writeFileSync(file, script);
  await execFileAsync(path.join(native, "mirabelt"), ["--headless", "--script", file, "--seed", "1", "--lang", "en",
    "--view", "1024x768", "--data-dir", path.join(dir, "data"), "--screenshots", dir,
    "--trace", path.join(dir, "trace.jsonl"), ...extraArgs], {env: {...process.env, SDL_AUDIODRIVER: "dummy",
    SDL_VIDEODRIVER: "dummy"}});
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
  const headless = await runHeadless(script, "scripted");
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

// Design points (1024 x 768, origin bottom left) on the 1024 x 768 page.
const at = (x, y) => ({x, y: 768 - y});
const count = (events, ev, match = () => true) => events.filter((e) => e.ev === ev && match(e)).length;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitForCount(page, ev, match, n, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const events = await trace(page);
    if (count(events, ev, match) >= n) return events;
    if (Date.now() > end) throw new Error(`fewer than ${n} ${ev} events; last: ` + JSON.stringify(events.slice(-5)));
    await sleep(100);
  }
}
const scene = (name) => (e) => e.name === name;

test("real touches and clicks through every screen, with sound, video, the store's gate and a share", async () => {
  const context = await browser.newContext({viewport: {width: 1024, height: 768}, hasTouch: true,
    acceptDownloads: true});
  // The store is outside: its page is answered here, never fetched.
  await context.route("https://play.google.com/**", (r) => r.fulfill({status: 200, body: "store", contentType: "text/html"}));
  const {page, log} = await openPage("seed=3&lang=en", {context});
  const popups = [];
  context.on("page", (p) => popups.push(p));
  const home = page.url();
  const tap = async (x, y) => { const p = at(x, y); await page.touchscreen.tap(p.x, p.y); };
  const click = async (x, y) => { const p = at(x, y); await page.mouse.click(p.x, p.y); };
  try {
    await waitForCount(page, "scene", scene("MainScreen_Bird"), 1);
    await sleep(2500);
    // Headless Chromium lets sound start without a gesture, whatever its
    // autoplay switch says; a browser that holds it starts it at the first
    // touch, and the trace says so.
    const held = await page.evaluate(() => Module.SDL2.audioContext.state) === "suspended";
    // The first touch: the language popup, and the sound runs.
    await tap(50, 680);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, {timeout: 5000});
    const started = (e) => e.text === "audio: the browser started the sound at the first touch";
    if (held) await waitForCount(page, "log", started, 1);
    else assert.equal(count(await trace(page), "log", started), 0);
    await sleep(700);
    await tap(605, 201);  // English: a new title screen
    await waitForCount(page, "scene", scene("MainScreen_Bird"), 2);
    await sleep(2500);
    await click(505, 130);  // play
    let events = await waitForCount(page, "scene", scene("Other_Games"), 1);

    // A store link: one tap shows the grown-up's gate and leaves nothing.
    await sleep(2500);
    await tap(258, 540);
    events = await waitForCount(page, "host.call", (e) => e.method === "RedirectToStore", 1);
    await page.waitForSelector("#dialog:not([hidden])", {timeout: 5000});
    await sleep(300);
    assert.equal(page.url(), home);
    assert.equal(popups.length, 0, "a single tap opened a page");
    // Past the gate, the store page opens in a new tab.
    const right = await page.evaluate(() => Module.web.host.gate.right);
    const opened = context.waitForEvent("page");
    await page.getByRole("button", {name: String(right), exact: true}).click();
    const store = await opened;
    assert.match(store.url(), /^https:\/\/play\.google\.com\/store\/apps\/details\?id=/);
    await store.close();
    assert.equal(page.url(), home);

    // The play area: the hint, the spelling, the next animal.
    await sleep(1000);
    await tap(969, 373);
    await waitForCount(page, "scene", scene("PlayArea_Video"), 1);
    await sleep(2000);
    await tap(789, 632);  // closes the hint
    await sleep(7000);
    const before = count(await trace(page), "sound.play");
    await click(807, 571);  // the next animal
    events = await waitForCount(page, "sound.play", (e) => /^Bird_Name_/.test(e.file), 2, 8000);
    assert.ok(count(events, "sound.play") > before);
    await sleep(4000);

    // Video mode: the element over the canvas really plays.
    await tap(213, 455);
    await waitForCount(page, "video", (e) => e.op === "play", 1);
    await page.waitForFunction(() => {
      const v = document.querySelector("#videos video");
      return v && !v.paused && v.currentTime > 0.5 && v.style.display === "block";
    }, null, {timeout: 10000});
    const box = await page.evaluate(() => {
      const r = document.querySelector("#videos video").getBoundingClientRect();
      return {x: r.x, y: r.y, w: r.width, h: r.height};
    });
    fs.writeFileSync(path.join(out, "touch_video_box.json"), JSON.stringify(box));
    // (SwiftShader's compositor paints a stray rectangle below a video layer
    // in screenshots; an element not quite opaque is composited plainly.)
    await page.evaluate(() => { document.querySelector("#videos video").style.opacity = "0.999"; });
    await sleep(100);
    await page.screenshot({path: path.join(out, "touch_video.png")});
    // Where the headless picture shows the video (tests/golden/play_video.png).
    assert.ok(Math.abs(box.x - 295) < 12 && Math.abs(box.y - 85) < 12 && Math.abs(box.w - 433) < 12 &&
      Math.abs(box.h - 433) < 12, JSON.stringify(box));
    // It follows the page when the page is resized.
    await page.setViewportSize({width: 800, height: 600});
    await sleep(500);
    const small = await page.evaluate(() => document.querySelector("#videos video").getBoundingClientRect().width);
    assert.ok(Math.abs(small - box.w * 800 / 1024) < 4, `${small} after the resize`);
    await page.setViewportSize({width: 1024, height: 768});
    await sleep(500);
    // The real sound over it, and back to the cartoon: the element goes.
    await tap(512, 198);
    await sleep(1200);
    await tap(807, 455);
    await page.waitForFunction(() => {
      const v = document.querySelector("#videos video");
      return !v || v.style.display === "none";
    }, null, {timeout: 5000});
    await sleep(1000);

    // The settings panel and a share: a download here (no Web Share API in
    // this browser), then the host reports it done.
    await tap(60, 720);
    await sleep(800);
    const download = page.waitForEvent("download");
    await tap(240, 720);
    const file = await download;
    assert.match(file.suggestedFilename(), /\.png$/);
    await waitForCount(page, "host.call", (e) => e.method === "SaveImageAndroidJNI", 1);
    await page.waitForFunction(() => Module.web.host.log.includes('host: callback saveShareCallback("")'), null,
      {timeout: 5000});
    await sleep(700);
    await page.keyboard.press("Escape");  // closes the panel
    await sleep(1000);

    // Back: Escape, then the browser's back button.
    await page.keyboard.press("Escape");
    await waitForCount(page, "scene", scene("Other_Games"), 2);
    await sleep(2500);
    await page.goBack();
    await waitForCount(page, "scene", scene("MainScreen_Bird"), 3);
    assert.equal(page.url(), home);
    await page.screenshot({path: path.join(out, "touch_back_home.png")});
    // The host's callbacks from the console: the app has the squeeze.
    assert.equal(await page.evaluate(() => mirabelt.ScaleMyView("89")), true);
  } finally {
    fs.writeFileSync(path.join(out, "touch.web.jsonl"), (await trace(page)).map((e) => JSON.stringify(e)).join("\n") + "\n");
    fs.writeFileSync(path.join(out, "touch.console.txt"), log.join("\n") + "\n");
    await context.close();
  }
});

test("settings chosen on the page are there after a reload", async () => {
  const {ctx, page} = await openPage("seed=1&lang=en", {touch: true});
  const tap = async (x, y) => { const p = at(x, y); await page.touchscreen.tap(p.x, p.y); };
  let events = await waitForCount(page, "scene", scene("MainScreen_Bird"), 1);
  const first = events.find((e) => e.ev === "host.call" && e.method === "call_multilang").arg;
  await sleep(2500);
  await tap(50, 680);
  await sleep(700);
  await tap(269, 201);  // Arabic
  events = await waitForCount(page, "scene", scene("MainScreen_Bird"), 2);
  const chosen = events.filter((e) => e.ev === "settings.set" && e.key === "MyMultiLanguageID").pop();
  assert.ok(chosen && String(chosen.value) !== first, JSON.stringify(chosen));
  // Every flush so far is in IndexedDB; then the page is loaded anew.
  await page.waitForFunction(() => window.mirabeltEvents.stored === window.mirabeltEvents.flushes &&
    window.mirabeltEvents.flushes > 0, null, {timeout: 10000});
  await page.reload();
  events = await waitForCount(page, "scene", scene("MainScreen_Bird"), 1);
  const again = events.find((e) => e.ev === "host.call" && e.method === "call_multilang");
  assert.equal(again.arg, String(chosen.value));
  await ctx.close();
});

test("analytics hits reach a loopback server with the desktop build's bytes", async () => {
  const endpoint = `${receiver.base}/collect`;
  const script = "wait 3.5\ntap 505 130\nwait 3.0\ntap 969 373\nwait 2.5\nquit\n";
  extra.set("/t/analytics.script", script);
  hits.length = 0;
  const {ctx, page} = await openPage(`seed=1&lang=en&script=t/analytics.script&analytics=${encodeURIComponent(endpoint)}`);
  await page.waitForFunction(() => window.mirabeltEvents.ended !== null, null, {timeout: 60000});
  const sent = count(await trace(page), "http.get");
  await page.waitForFunction(() => window.mirabeltTrace.filter((l) => l.includes('"ev":"http.done"')).length > 0, null,
    {timeout: 10000}).catch(() => {});
  await ctx.close();
  const fromBrowser = hits.filter((h) => /Chrome/.test(h.ua)).map((h) => h.target);
  hits.length = 0;
  await runHeadless(script, "analytics", ["--analytics-url", endpoint]);
  const fromDesktop = hits.filter((h) => !/Chrome/.test(h.ua)).map((h) => h.target);
  assert.ok(sent >= 2 && fromBrowser.length === sent, `${fromBrowser.length} of ${sent} hits arrived`);
  assert.deepEqual(fromBrowser.map((b) => b.toString("latin1")), fromDesktop.map((b) => b.toString("latin1")));
  assert.ok(fromBrowser.every((b, i) => b.equals(fromDesktop[i])));
});

test("a second finger is not a touch: only the first one counts", async () => {
  const {ctx, page} = await openPage("seed=1&lang=en", {touch: true});
  const cdp = await ctx.newCDPSession(page);
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {type,
    touchPoints: points.map(([x, y], id) => ({...at(x, y), id}))});
  await waitForCount(page, "scene", scene("MainScreen_Bird"), 1);
  await sleep(2500);
  // The first finger on the sand, the second on the play button.
  await touch("touchStart", [[300, 300]]);
  await touch("touchStart", [[300, 300], [505, 130]]);
  await sleep(100);
  await touch("touchEnd", [[300, 300]]);
  await touch("touchEnd", []);
  await sleep(3000);
  assert.equal(count(await trace(page), "scene", scene("Other_Games")), 0);
  // The same button with one finger leaves the title screen.
  await touch("touchStart", [[505, 130]]);
  await touch("touchEnd", []);
  await waitForCount(page, "scene", scene("Other_Games"), 1);
  await ctx.close();
});

test("a page closed while it writes its settings leaves a whole store", async () => {
  const ctx = await browser.newContext({viewport: {width: 1024, height: 768}, hasTouch: true});
  let {page} = await openPage("seed=1&lang=en", {context: ctx});
  let events = await waitForCount(page, "scene", scene("MainScreen_Bird"), 1);
  const before = events.find((e) => e.ev === "host.call" && e.method === "call_multilang").arg;
  await sleep(2500);
  let p = at(50, 680);
  await page.touchscreen.tap(p.x, p.y);
  await sleep(700);
  p = at(269, 201);
  await page.touchscreen.tap(p.x, p.y);  // Arabic: its flushes start
  events = await waitForCount(page, "settings.set", (e) => e.key === "MyMultiLanguageID", 1);
  const chosen = String(events.find((e) => e.ev === "settings.set" && e.key === "MyMultiLanguageID").value);
  await page.close();
  ({page} = await openPage("seed=1&lang=en", {context: ctx}));
  events = await waitForCount(page, "scene", scene("MainScreen_Bird"), 1);
  const after = events.find((e) => e.ev === "host.call" && e.method === "call_multilang").arg;
  const files = await page.evaluate(() => Module.FS.readdir("/data"));
  assert.deepEqual(files.filter((f) => f.includes("corrupt")), [], "the store was damaged");
  assert.equal(count(events, "log", (e) => /settings/.test(e.text)), 0, JSON.stringify(events.filter((e) => e.ev === "log")));
  assert.ok(after === before || after === chosen, `${after}: neither the old store (${before}) nor the new (${chosen})`);
  await ctx.close();
});

test("the page hidden sends the app to the background at once, shown brings it back", async () => {
  const {ctx, page} = await openPage("seed=1&lang=en");
  await waitForCount(page, "scene", scene("MainScreen_Bird"), 1);
  await sleep(2500);
  // Headless Chromium never hides a page (another tab, a minimised window):
  // the page's visibility is set as a browser sets it, then its event sent.
  const setHidden = (hidden) => page.evaluate((h) => {
    const before = window.mirabeltTrace.length;
    Object.defineProperty(document, "hidden", {value: h, configurable: true});
    Object.defineProperty(document, "visibilityState", {value: h ? "hidden" : "visible", configurable: true});
    document.dispatchEvent(new Event("visibilitychange"));
    return before;
  }, hidden);
  const quiet = (e) => e.ev === "music.volume" && e.v === 0;
  const before = await setHidden(true);
  // Within the event itself, before any animation frame.
  const at = (await trace(page)).slice(before);
  assert.ok(at.some(quiet), JSON.stringify(at));
  const shown = await setHidden(false);
  await sleep(1500);
  const back = (await trace(page)).slice(shown);
  assert.ok(back.some((e) => e.ev === "music.volume" && e.v > 0), JSON.stringify(back));
  await ctx.close();
});

test("after the first visit the page plays offline", async () => {
  const ctx = await browser.newContext({viewport: {width: 1024, height: 768}});
  const page = await ctx.newPage();
  await page.goto(`${siteServer.base}/?trace=1&seed=1&lang=en`);
  await waitForCount(page, "scene", scene("SplashScreen"), 1);
  // The service worker has every file of the page in its cache.
  await page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    if (!reg || !reg.active) return false;
    const names = await caches.keys();
    if (!names.length) return false;
    // (cache.addAll puts all of them in, or none.)
    return (await (await caches.open(names[0])).keys()).length > 0;
  }, null, {timeout: 30000, polling: 500});
  await ctx.setOffline(true);
  await page.reload();
  await waitForCount(page, "scene", scene("MainScreen_Bird"), 1, 30000);
  await ctx.close();
});
