#!/usr/bin/env python3
"""Breaks the app's asset files one at a time and plays through every screen.

Each asset file in turn is removed, truncated to half its size, replaced by
random bytes of its size, or replaced by a folder of its name, in a copy of the assets folder (links to the other
files), and the real program plays the whole of tests/scripts/lib/
every_screen_script.sh on it, headless, drawing at every step. A run passes
when the program ends normally (no crash, no sanitizer report, no hang). For
each run the summary says whether the log named the broken file.

  scripts/asset_faults.py [--build DIR] [--sample N] [--files A B ...]
                          [--modes removed,truncated,garbage,folder] [--jobs J]
                          [--require-named MODES] [--report FILE]

Without --sample or --files every file is broken in every mode. Exits 1 when a
run did not end normally, or when a run in one of the --require-named modes
did not name its file in the log.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODES = ("removed", "truncated", "garbage", "folder")
SANITIZER = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "ThreadSanitizer")


def play_script(folder):
    path = os.path.join(folder, "play.txt")
    with open(path, "w") as f:
        subprocess.run(["bash", os.path.join(ROOT, "tests/scripts/lib/every_screen_script.sh")], stdout=f, check=True)
    return path


def broken_bytes(original, name, mode):
    if mode == "truncated":
        return original[: len(original) // 2]
    rng = random.Random(zlib.crc32(name.encode()))
    return bytes(rng.getrandbits(8) for _ in range(max(len(original), 1)))


def make_assets(source, folder, name, mode):
    assets = os.path.join(folder, "assets")
    os.makedirs(assets)
    for entry in os.listdir(source):
        if entry != name:
            os.symlink(os.path.join(source, entry), os.path.join(assets, entry))
    if name and mode == "folder":
        os.makedirs(os.path.join(assets, name))
    elif name and mode != "removed":
        with open(os.path.join(source, name), "rb") as f:
            original = f.read()
        with open(os.path.join(assets, name), "wb") as f:
            f.write(broken_bytes(original, name, mode))
    return assets


def run_once(args, script, name, mode):
    folder = tempfile.mkdtemp(prefix="asset-fault-")
    try:
        assets = make_assets(args.assets, folder, name, mode)
        trace = os.path.join(folder, "trace.jsonl")
        command = [os.path.join(args.build, "mirabelt"), "--headless", "--script", script, "--trace", trace,
                   "--data-dir", os.path.join(folder, "data"), "--screenshots", os.path.join(folder, "shots"),
                   "--assets", assets, "--seed", "5"]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        try:
            done = subprocess.run(command, capture_output=True, timeout=args.timeout, env=env)
            rc, err = done.returncode, done.stderr.decode(errors="replace")
        except subprocess.TimeoutExpired:
            rc, err = "timeout", ""
        events = []
        if os.path.exists(trace):
            with open(trace, errors="replace") as f:
                for line in f:
                    try:
                        events.append(json.loads(line))
                    except ValueError:
                        pass  # the last line of a run that was cut short
        logs = [e.get("text", "") for e in events if e.get("ev") == "log"]
        scenes = []
        for e in events:
            if e.get("ev") == "scene" and e.get("name") not in scenes:
                scenes.append(e["name"])
        files = {e.get("file") for e in events if e.get("ev") in ("texture", "sound.play", "music.play", "video")}
        crashed = rc != 0 or any(s in err for s in SANITIZER)
        return {
            "file": name, "mode": mode, "rc": rc, "crashed": crashed,
            "named": bool(name) and any(re.search(r"(?<![A-Za-z0-9_])" + re.escape(name), l) for l in logs),
            "scenes": scenes, "files": sorted(f for f in files if f),
            "stderr": err[-2000:] if crashed else "",
        }
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def sample(names, n):
    """n files spread over the kinds of file, the same every time."""
    by_kind = {}
    for name in sorted(names):
        by_kind.setdefault(os.path.splitext(name)[1].lower(), []).append(name)
    picked, i = [], 0
    while len(picked) < min(n, len(names)):
        for kind in sorted(by_kind):
            group = by_kind[kind]
            if i < len(group) and len(picked) < n:
                picked.append(group[(i * 7919) % len(group)] if i else group[len(group) // 2])
        i += 1
    return sorted(set(picked))


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    p.add_argument("--files", nargs="*")
    p.add_argument("--sample", type=int)
    p.add_argument("--modes", default=",".join(MODES))
    p.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    p.add_argument("--timeout", type=float, default=600)
    p.add_argument("--require-named", default="")
    p.add_argument("--report")
    args = p.parse_args()
    args.build = os.path.abspath(args.build)
    args.assets = os.path.abspath(args.assets)

    names = sorted(os.listdir(args.assets))
    if args.files:
        names = args.files
    elif args.sample:
        names = sample(names, args.sample)
    modes = [m for m in args.modes.split(",") if m]

    work = tempfile.mkdtemp(prefix="asset-faults-")
    try:
        script = play_script(work)
        baseline = run_once(args, script, "", "")
        if baseline["crashed"]:
            print("asset faults: the run on the intact assets fails:\n" + baseline["stderr"], file=sys.stderr)
            return 1
        jobs = [(name, mode) for name in names for mode in modes]
        results = []
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for r in pool.map(lambda job: run_once(args, script, *job), jobs):
                results.append(r)
                if r["crashed"]:
                    print(f"asset faults: {r['mode']} {r['file']}: exit {r['rc']}\n{r['stderr']}", file=sys.stderr)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    read = set(baseline["files"])
    summary = {"files": len(names), "runs": len(results), "baseline_scenes": baseline["scenes"], "modes": {}}
    for mode in modes:
        rs = [r for r in results if r["mode"] == mode]
        summary["modes"][mode] = {
            "runs": len(rs),
            "crashed": [r["file"] for r in rs if r["crashed"]],
            "named": sum(r["named"] for r in rs),
            "not_named": [r["file"] for r in rs if not r["named"]],
            "all_screens": sum(r["scenes"] == baseline["scenes"] for r in rs),
        }
    for mode, m in summary["modes"].items():
        print(f"asset faults: {mode}: {m['runs']} runs, {len(m['crashed'])} did not end normally, "
              f"{m['named']} named the file, {m['runs'] - m['all_screens']} did not reach every screen")
        quiet = m["not_named"]
        if quiet:
            traced = [f for f in quiet if f in read]
            print(f"  not named ({len(quiet)}): " + " ".join(quiet))
            if traced:
                print(f"  of these, read by the intact run: " + " ".join(traced))
    if args.report:
        summary["results"] = results
        with open(args.report, "w") as f:
            json.dump(summary, f, indent=1)
    required = [m for m in args.require_named.split(",") if m]
    unnamed = [r for r in results if r["mode"] in required and not r["named"]]
    for r in unnamed:
        print(f"asset faults: {r['mode']} {r['file']}: the log does not name the file", file=sys.stderr)
    return 1 if unnamed or any(r["crashed"] for r in results) else 0


if __name__ == "__main__":
    sys.exit(main())
