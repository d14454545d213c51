// The page around the app: the program's arguments, the loading bar, the
// settings kept in IndexedDB, the video elements over the canvas, message
// boxes, the back button, the trace, and the host (host.js).
//
// Query parameters (for tests and for playing in another language):
//   lang=xx      the device language (default: the browser's)
//   seed=N       the random seed
//   trace=1      keep every trace line in window.mirabeltTrace
//   analytics=U  the analytics endpoint
//   script=U     a runner script to play (fetched beside the page)
//   live=U       the live-check answers (default live.json)
"use strict";

var Module = (function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const fill = document.getElementById("loading-fill");
  const DATA = "/data";
  const keepTrace = params.get("trace") === "1";
  window.mirabeltTrace = [];
  // With trace=1, each screenshot a script takes is also taken of the canvas
  // (WebGL's picture) at the end of the pass that drew its frame, while the
  // drawing is still there to read: PNG data URLs by file name.
  window.mirabeltShots = {};
  const pendingShots = [];
  window.mirabeltEvents = {navigation: performance.now(), firstFrame: null, frames: 0, ended: null};

  const lang = (params.get("lang") || navigator.language || "en").slice(0, 2).toLowerCase();
  const view = Math.max(1, Math.round(window.innerWidth)) + "x" + Math.max(1, Math.round(window.innerHeight));
  const args = ["--data-dir", DATA, "--assets", "/assets", "--lang", lang, "--view", view];
  if (params.get("seed")) args.push("--seed", params.get("seed"));
  if (params.get("analytics")) args.push("--analytics-url", params.get("analytics"));
  if (params.get("script")) args.push("--script", "/script.txt");

  const host = new MirabeltWebHost({dataDir: DATA, liveUrl: params.get("live") || "live.json"});

  // The program and the assets arrive gzip-compressed (web/pack.py), in
  // parallel, with the loading bar showing the bytes received; the assets
  // are unpacked into the file system before the program starts.
  const received = {wasm: 0, pack: 0};
  const loadJson = fetch("load.json", {cache: "no-cache"}).then((r) => r.json());
  async function download(part) {
    const load = await loadJson;
    const r = await fetch(load[part].url);
    if (!r.ok) throw new Error(load[part].url + ": " + r.status);
    const reader = r.body.getReader(), chunks = [];
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      chunks.push(value);
      received[part] += value.length;
      fill.style.width = (100 * (received.wasm + received.pack) / (load.wasm.bytes + load.pack.bytes)).toFixed(1) + "%";
    }
    const stream = new Blob(chunks).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }
  const wasmBytes = download("wasm");
  const packBytes = download("pack");

  // The settings store's folder lives in IndexedDB. Each flush of the store
  // (its trace line) writes the folder back in one IndexedDB transaction, so
  // a tab closed mid-write keeps the previous store whole.
  // mirabeltEvents.flushes counts the flushes, .stored those in IndexedDB.
  let syncing = false, syncAgain = false;
  window.mirabeltEvents.flushes = 0;
  window.mirabeltEvents.stored = 0;
  function syncSettings() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    const covers = window.mirabeltEvents.flushes;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.warn("settings: IndexedDB write failed", err);
      else window.mirabeltEvents.stored = covers;
      if (syncAgain) { syncAgain = false; syncSettings(); }
    });
  }

  // <video> elements over the canvas, one per player, placed in the design's
  // points (origin bottom left) scaled to where the canvas is on the page.
  const videos = new Map();
  const videoLayer = document.getElementById("videos");
  function video(id) {
    let v = videos.get(id);
    if (!v) {
      v = document.createElement("video");
      v.playsInline = true;
      v.preload = "auto";
      v.setAttribute("playsinline", "");
      videoLayer.appendChild(v);
      videos.set(id, v);
    }
    return v;
  }

  // Browsers start sound only after a gesture; the first one starts it.
  let audioNoted = false;
  function noteAudioStart() {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx || audioNoted) return;
    audioNoted = true;
    if (ctx.state === "running") return;
    ctx.addEventListener("statechange", function started() {
      if (ctx.state !== "running") return;
      ctx.removeEventListener("statechange", started);
      window.mirabeltEvents.audioStarted = performance.now();
      Module.ccall("mirabelt_web_log", null, ["string"], ["audio: the browser started the sound at the first touch"]);
    });
  }
  for (const type of ["pointerdown", "touchstart", "keydown"])
    document.addEventListener(type, () => setTimeout(noteAudioStart, 0), {capture: true, passive: true});

  // The back button: the page keeps one history entry of its own above the
  // one it was opened on; going back from it is the back key.
  history.pushState({mirabelt: true}, "");
  window.addEventListener("popstate", () => {
    history.pushState({mirabelt: true}, "");
    if (Module.calledRun) Module._mirabelt_web_back();
  });

  return {
    canvas,
    arguments: args,
    noInitialRun: false,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    instantiateWasm(imports, receive) {
      wasmBytes.then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => receive(result.instance, result.module))
        .catch((e) => console.warn("program: " + e.message));
      return {};
    },
    preRun: [function () {
      Module.addRunDependency("assets");
      Promise.all([loadJson, packBytes]).then(([load, bytes]) => {
        for (const f of load.pack.files) {
          const slash = f.file.lastIndexOf("/");
          Module.FS.createPath("/", f.file.slice(1, slash), true, true);
          Module.FS.writeFile(f.file, bytes.subarray(f.offset, f.offset + f.size));
        }
        window.mirabeltEvents.assets = performance.now();
        Module.removeRunDependency("assets");
      }).catch((e) => console.warn("assets: " + e.message));
      Module.FS.mkdir(DATA);
      Module.FS.mount(Module.IDBFS, {}, DATA);
      Module.addRunDependency("settings");
      Module.FS.syncfs(true, (err) => {
        if (err) console.warn("settings: IndexedDB read failed", err);
        Module.removeRunDependency("settings");
      });
      Module.addRunDependency("host");
      host.prepare().then(() => Module.removeRunDependency("host"));
      if (params.get("script")) {
        Module.addRunDependency("script");
        fetch(params.get("script")).then((r) => r.text()).then((text) => {
          Module.FS.writeFile("/script.txt", text);
          Module.removeRunDependency("script");
        });
      }
    }],
    web: {
      host,
      traceLine(line) {
        if (keepTrace) window.mirabeltTrace.push(line);
        if (line.indexOf('"ev":"settings.flush"') >= 0) {
          window.mirabeltEvents.flushes++;
          syncSettings();
        }
        if (keepTrace && line.indexOf('"ev":"screenshot"') >= 0) pendingShots.push(JSON.parse(line).file);
      },
      framesShown(n) {
        const e = window.mirabeltEvents;
        if (e.firstFrame === null) {
          e.firstFrame = performance.now();
          document.getElementById("loading").classList.add("done");
        }
        e.frames = n;
        while (pendingShots.length) window.mirabeltShots[pendingShots.shift()] = canvas.toDataURL("image/png");
      },
      ended(code) { window.mirabeltEvents.ended = code; },
      video: {
        file(id, name) {
          const v = video(id);
          v.src = "assets/" + encodeURIComponent(name);
        },
        // state: 0 stopped, 1 playing, 2 paused
        state(id, state, restart) {
          const v = video(id);
          if (state === 1) {
            if (restart) v.currentTime = 0;
            // Without a gesture first (a scripted run) the browser plays it
            // only muted.
            v.play().catch((e) => {
              if (e.name !== "NotAllowedError") { console.warn("video: " + e.message); return; }
              v.muted = true;
              v.play().catch((e2) => console.warn("video: " + e2.message));
            });
          } else {
            v.pause();
            if (state === 0) { v.currentTime = 0; v.style.display = "none"; }
          }
        },
        place(id, x, y, w, h, winW, winH, keepAspect) {
          const v = video(id), r = canvas.getBoundingClientRect();
          v.style.left = (r.left + x / winW * r.width) + "px";
          v.style.top = (r.top + (winH - y - h) / winH * r.height) + "px";
          v.style.width = (w / winW * r.width) + "px";
          v.style.height = (h / winH * r.height) + "px";
          v.style.objectFit = keepAspect ? "contain" : "fill";
          v.style.display = "block";
        },
        hide(id) { const v = videos.get(id); if (v) v.style.display = "none"; },
        remove(id) {
          const v = videos.get(id);
          if (!v) return;
          v.pause();
          v.removeAttribute("src");
          v.load();
          v.remove();
          videos.delete(id);
        },
      },
    },
  };
})();

// Plays offline after the first visit.
if ("serviceWorker" in navigator && location.protocol !== "file:" && !new URLSearchParams(location.search).has("nosw"))
  navigator.serviceWorker.register("sw.js").catch((e) => console.warn("service worker: " + e.message));
