// The host application of the browser build, in the phone's host's place:
// what the app asks of its host (the live check, sharing, the store,
// promotion and advertising) done the web's way. The app names its services
// (configure(), from the engine's web host bridge); any other call is
// promotion or advertising, shown as a small banner. Every call is logged on
// the console as "host: Class.method("arg") [-> "answer"]", as the desktop
// host prints them; the app's callbacks are delivered through
// mirabelt.deliver(name, arg), and those a desktop host has keys for are
// also callable from the console by name, for instance
// mirabelt.ScaleMyView("89").
"use strict";

class MirabeltWebHost {
  constructor({dataDir, liveUrl}) {
    this.dataDir = dataDir;
    this.liveUrl = liveUrl;
    this.live = {};
    this.profile = {callbacks: []};
    this.log = [];
  }

  // The app's names for the host's services.
  configure(profile) {
    this.profile = profile;
    for (const {callback, args} of profile.callbacks || [])
      window.mirabelt[callback] = (arg = (args && args[0]) || "") => this.deliver(callback, String(arg));
  }

  // The live check's answers, read from a JSON file beside the page before
  // the app starts: {"store.id": 0, ...}; ids it does not name are live.
  async prepare() {
    try {
      const r = await fetch(this.liveUrl, {cache: "no-store"});
      if (r.ok) {
        const table = await r.json();
        if (table && typeof table === "object" && !Array.isArray(table)) this.live = table;
      }
    } catch (e) {
      // No file: every app counts as live.
    }
  }

  print(line) {
    this.log.push(line);
    console.log(line);
  }

  // One call from the app; the return value answers methods that return a
  // string (null for none).
  call(classPath, method, args) {
    const arg = args.length ? args[0] : "";
    let answer = null;
    const p = this.profile;
    if (method === p.liveCheckMethod) answer = this.liveAnswer(arg);
    else if (method === p.shareMethod) this.share(arg);
    else if (method === p.storeMethod) this.openStore(arg);
    else this.banner(method);
    const shown = classPath + "." + method + "(" + args.map((a) => JSON.stringify(a)).join(", ") + ")";
    this.print("host: " + shown + (answer !== null ? " -> " + JSON.stringify(answer) : ""));
    return answer;
  }

  liveAnswer(ids) {
    if (ids === "") return "";
    return ids.split(":").map((id) => {
      const v = this.live[id];
      if (typeof v === "string") return v;
      if (typeof v === "boolean") return v ? "1" : "0";
      if (Number.isInteger(v)) return String(v);
      return "1";
    }).join(":");
  }

  deliver(callback, arg = "") {
    this.print("host: callback " + callback + "(" + JSON.stringify(arg) + ")");
    return Module.ccall("mirabelt_web_deliver", "number", ["string", "string"], [callback, arg]) === 1;
  }

  // Promotion and advertising: a small banner for a moment.
  banner(what) {
    const b = document.getElementById("banner");
    b.textContent = "host: " + what;
    b.hidden = false;
    clearTimeout(this.bannerTimer);
    this.bannerTimer = setTimeout(() => { b.hidden = true; }, 1500);
  }

  // Sharing: the Web Share API with the picture where the browser has it,
  // else a download. The app hears the share done either way.
  async share(name) {
    const path = this.dataDir + "/" + name;
    let file = null;
    try {
      const bytes = Module.FS.readFile(path);
      file = new File([bytes], name.split("/").pop() || "picture.png", {type: "image/png"});
    } catch (e) {
      this.print("share: no picture at " + path);
    }
    if (file) {
      this.lastShare = {name: file.name, size: file.size};
      let shared = false;
      if (navigator.canShare && navigator.share && navigator.canShare({files: [file]})) {
        try {
          await navigator.share({files: [file], title: "Mirabelt"});
          shared = true;
          this.print("share: shared " + file.name);
        } catch (e) {
          this.print("share: " + e.name);
        }
      }
      if (!shared) {
        const a = document.createElement("a");
        a.href = URL.createObjectURL(file);
        a.download = file.name;
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(() => URL.revokeObjectURL(a.href), 10000);
        this.print("share: downloaded " + file.name);
      }
    }
    if (this.profile.shareDoneCallback) setTimeout(() => this.deliver(this.profile.shareDoneCallback, ""), 500);
  }

  // A store page leaves the app only past a grown-up's check: a sum whose
  // answer is picked among four numbers. A child's single tap opens nothing.
  openStore(id) {
    const page = (this.profile.storePage || "%s").replace("%s", encodeURIComponent(id));
    const a = 3 + Math.floor(Math.random() * 6), b = 4 + Math.floor(Math.random() * 5);
    const right = a + b;
    const choices = new Set([right]);
    while (choices.size < 4) choices.add(right - 4 + Math.floor(Math.random() * 9));
    const buttons = [...choices].sort((x, y) => x - y).map((n) => ({
      label: String(n),
      action: () => {
        if (n !== right) { this.print("store gate: wrong answer"); return; }
        this.print("store page: " + page);
        window.open(page, "_blank", "noopener");
      },
    }));
    buttons.push({label: "Cancel", action: () => this.print("store gate: cancelled")});
    this.print("store gate: " + page);
    this.gate = {page, right};
    this.dialog("Ask a grown-up", "How much is " + a + " + " + b + "?", buttons);
  }

  // A dialog over the page; any button closes it.
  dialog(title, text, buttons) {
    const d = document.getElementById("dialog");
    document.getElementById("dialog-title").textContent = title;
    document.getElementById("dialog-text").textContent = text;
    const row = document.getElementById("dialog-buttons");
    row.replaceChildren();
    for (const b of buttons) {
      const el = document.createElement("button");
      el.textContent = b.label;
      el.addEventListener("click", (e) => {
        e.stopPropagation();
        d.hidden = true;
        if (b.action) b.action();
      });
      row.appendChild(el);
    }
    d.hidden = false;
  }
}

// The host's callbacks from the page's console (configure() adds one by name
// for each callback a desktop host has a key for).
window.mirabelt = {
  deliver: (name, arg = "") => Module.web.host.deliver(name, arg),
};
