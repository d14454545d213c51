// The web build's budgets in headless Chromium (SwiftShader's WebGL) on
// loopback: the first frames after navigation, the bytes transferred before
// the title screen, the play area's frame, the page's memory. Not a test:
// figures. Usage (scripts/web.sh bench): node web_bench.mjs SITE [RUNS]
// Prints one JSON object per run and a summary.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import {fileURLToPath} from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const {chromium} = await import(path.join(here, "../../tests/web/node_modules/playwright-core/index.mjs"));
const site = path.resolve(process.argv[2]);
const runs = Number(process.argv[3] || 5);
const TYPES = {".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".json": "application/json",
  ".gz": "application/gzip", ".mp4": "video/mp4", ".png": "image/png", ".webmanifest": "application/manifest+json"};
// Into the play area and its spelling, then frames to time.
const script = "wait 3.5\ntap 505 130\nwait 3.0\ntap 969 373\nwait 2.0\ntap 789 632\nwait 8.0\nquit\n";

const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
  if (name === "/bench.script") { res.writeHead(200); res.end(script); return; }
  const file = path.join(site, path.normalize(name === "/" ? "/index.html" : name));
  if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, {"content-type": TYPES[path.extname(file)] || "application/octet-stream",
    "content-length": fs.statSync(file).size});
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await chromium.launch({executablePath: "/usr/bin/chromium", headless: true,
  args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox", "--mute-audio"]});

const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const results = [];
for (let run = 0; run < runs; ++run) {
  const ctx = await browser.newContext({viewport: {width: 1024, height: 768}});
  const page = await ctx.newPage();
  const cdp = await ctx.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Performance.enable");
  let bytes = 0, titleBytes = null;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  // Frame cost: the time of each pass of the loop (events, frames, drawing).
  await page.addInitScript(() => {
    window.mirabeltPasses = [];
    let t0 = 0;
    Object.defineProperty(window, "Module", {configurable: true, set(m) {
      m.preMainLoop = () => { t0 = performance.now(); };
      m.postMainLoop = () => { window.mirabeltPasses.push([performance.now() - t0, window.mirabeltScene || ""]); };
      Object.defineProperty(window, "Module", {value: m, writable: true, configurable: true});
    }});
  });
  await page.goto(`${base}/?nosw=1&trace=1&seed=1&lang=en&script=bench.script`);
  // The title screen: its scene event.
  await page.waitForFunction(() => window.mirabeltTrace.some((l) => l.includes('"name":"MainScreen_Bird"')), null,
    {timeout: 30000});
  titleBytes = bytes;
  const titleAt = await page.evaluate(() => performance.now());
  await page.evaluate(() => {
    const seen = () => window.mirabeltTrace.filter((l) => l.includes('"ev":"scene"')).pop() || "";
    setInterval(() => { window.mirabeltScene = JSON.parse(seen() || "{}").name || ""; }, 50);
  });
  await page.waitForFunction(() => window.mirabeltEvents.ended !== null, null, {timeout: 60000});
  const ev = await page.evaluate(() => window.mirabeltEvents);
  const passes = await page.evaluate(() => window.mirabeltPasses);
  const play = passes.filter(([, s]) => s === "PlayArea_Video").map(([t]) => t).slice(60);
  const metrics = Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
  const wasm = await page.evaluate(() => Module.HEAP8.buffer.byteLength);
  const r = {
    firstFrameMs: ev.firstFrame - ev.navigation,
    titleSceneMs: titleAt - ev.navigation,
    bytesBeforeTitle: titleBytes,
    playAreaPassMedianMs: median(play),
    playAreaPassP95Ms: [...play].sort((x, y) => x - y)[Math.floor(play.length * 0.95)],
    playAreaPasses: play.length,
    jsHeapMB: metrics.JSHeapTotalSize / 1048576,
    wasmMemoryMB: wasm / 1048576,
  };
  console.log(JSON.stringify(r));
  results.push(r);
  await ctx.close();
}
const summary = Object.fromEntries(Object.keys(results[0]).map((k) => [k, median(results.map((r) => r[k]))]));
console.log("median of " + runs + " runs: " + JSON.stringify(summary));
await browser.close();
server.close();
