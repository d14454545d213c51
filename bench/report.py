#!/usr/bin/env python3
"""Turns the results scripts/bench.sh wrote into one Markdown table: each
figure (the median of the repetitions) beside its goal."""
import json
import statistics
import sys
from pathlib import Path

out = Path(sys.argv[1])


def gbench(name):
    """Median rows of a Google Benchmark JSON file by run name."""
    path = out / name
    if not path.exists():
        return {}
    rows = {}
    for b in json.loads(path.read_text())["benchmarks"]:
        if b.get("aggregate_name") == "median" or (b.get("run_type") == "iteration" and b["run_name"] not in rows):
            rows[b["run_name"]] = b
        if b.get("aggregate_name") == "BigO" or b.get("aggregate_name") == "RMS":
            rows[b["name"]] = b
    return rows


UNIT = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def ms(row, key="real_time"):
    return row[key] * UNIT[row.get("time_unit", "ns")]


def find(rows, prefix):
    """The row named prefix, or else prefix followed by its options."""
    if prefix in rows:
        return rows[prefix]
    for name, row in rows.items():
        if name.startswith(prefix + "/"):
            return row
    return None


engine, screens, window = gbench("engine.json"), gbench("screens.json"), gbench("window.json")
lines = []


def add(what, figure, goal, met, note=""):
    mark = "yes" if met else ("**no**" if met is not None else "-")
    lines.append(f"| {what} | {figure} | {goal} | {mark} | {note} |")


SCREENS = ["main", "category", "play_area"]

def frames(rows, prefix):
    """(screen, state, row) of each screen's frame at rest and busy."""
    for s in SCREENS:
        for state in ["rest", "busy"]:
            r = find(rows, f"{prefix}/{s}/{state}")
            if r:
                yield s, state, r


for s, state, r in frames(screens, "HeadlessFrame"):
    note = f"slowest frame {r['max_frame_ms']:.2f} ms" if "max_frame_ms" in r else ""
    if r.get("skeletons"):
        note += ("; " if note else "") + f"{int(r['skeletons'])} skeletons posed"
    add(f"headless frame, {s}, {state}", f"{ms(r) * 1000:.1f} µs", "≤ 0.2 ms", ms(r) <= 0.2, note)

for s, state, r in frames(window, "WindowFrame"):
    note = f"slowest frame {r['max_frame_ms']:.1f} ms (first draw: pictures uploaded)" if "max_frame_ms" in r else ""
    add(f"window frame (OpenGL, llvmpipe), {s}, {state}", f"{ms(r):.2f} ms", "≤ 8 ms (busiest)", ms(r) <= 8, note)

for f in ["main_to_category", "category_to_play_area", "play_area_to_category", "language_rebuild"]:
    r = find(window, f"WindowFade/{f}")
    if r:
        add(f"window, screen change {f.replace('_', ' ')}, slowest frame", f"{r['max_frame_ms']:.1f} ms", "≤ 16.7 ms",
            r["max_frame_ms"] <= 1000 / 60, f"mean {ms(r):.2f} ms over {int(r['frames'])} frames; "
            f"{r['frames_over_16.7ms']:.1f} frames over 16.7 ms a change")

peer = out / "peer.json"
ours = find(window, "WindowFrame/play_area/rest")
if peer.exists():
    p = json.loads(peer.read_text())
    if p.get("ours_ms") and p.get("love_ms"):
        ratio = p["ours_ms"] / p["love_ms"]
        add("play-area frame beside LÖVE (same pictures, same draw calls)",
            f"{p['ours_ms']:.2f} vs {p['love_ms']:.2f} ms ({ratio:.2f}×)", "≤ 0.5× LÖVE's", ratio <= 0.5,
            f"{p['rounds']} rounds alternating under one virtual display; {p['love']}")

for s in SCREENS:
    r = find(window, f"WindowFrame/{s}/rest")
    if r and "resident_MiB" in r:
        add(f"texture cache on {s} in the window", f"{int(r['textures'])} pictures, {r['resident_MiB']:.1f} MiB held",
            "one copy of each picture", r["resident_MiB"] <= r["texture_MiB"] * 1.001,
            f"{r['texture_MiB']:.1f} MiB of pictures; what is held is the renderer's copies")

for s in SCREENS:
    first, r = find(screens, f"FirstScreenshot/{s}"), find(screens, f"Screenshot/{s}")
    d = find(screens, f"ScreenshotDraw/{s}/1024x768")
    if first:
        note = f"after the first {ms(r):.1f} ms" if r else ""
        if d:
            note += ("; " if note else "") + f"drawing alone {ms(d):.1f} ms"
        add(f"headless screenshot, the first of the screen, {s}", f"{ms(first):.1f} ms", "≤ 20 ms", ms(first) <= 20,
            note)

for s in SCREENS:
    small, large = find(screens, f"ScreenshotDraw/{s}/1024x768"), find(screens, f"ScreenshotDraw/{s}/2048x1536")
    if small and large:
        ratio = ms(large) / ms(small)
        # Four times the pixels; a tenth over that still counts as in proportion.
        add(f"headless drawing at 2048 × 1536 against 1024 × 768, {s}",
            f"{ms(large):.1f} vs {ms(small):.1f} ms ({ratio:.1f}×)", "∝ pixels (4×)", ratio <= 4.4)

for s in SCREENS:
    for cache in ["cold", "warm"]:
        r = find(screens, f"Create/{s}/{cache}")
        if r:
            goal = "≤ 16 ms" if s == "play_area" else "(≤ 16 ms, as the play area)"
            add(f"creation, {s}, {cache} texture cache", f"{ms(r):.1f} ms", goal, ms(r) <= 16,
                f"{int(r['textures'])} pictures in the cache")

launch = out / "launch.json"
if launch.exists():
    res = json.loads(launch.read_text())["results"][0]
    t = res["median"] * 1000
    add("cold launch to the title screen's first drawn frame (whole process)", f"{t:.0f} ms", "≤ 80 ms", t <= 80,
        f"{len(res['times'])} runs, min {min(res['times']) * 1000:.0f} ms; includes writing the frame as PNG")

present = out / "first_present.json"
if present.exists():
    times = json.loads(present.read_text())["times_ms"]
    if times:
        add("exec to the window's first present (OpenGL, llvmpipe)", f"{statistics.median(times):.0f} ms", "-", None,
            f"{len(times)} runs, min {min(times):.0f} ms; the trace's first drawn frame")

play = out / "play_through.json"
if play.exists():
    res = json.loads(play.read_text())["results"][0]
    speed = 60.0 / res["median"]
    add("60 s scripted play-through, every screen", f"{speed:.0f}× real time ({res['median'] * 1000:.0f} ms)",
        "≥ 400×", speed >= 400, f"{len(res['times'])} runs")

rss = out / "play_through_rss.txt"
if rss.exists():
    values = [int(v) for v in rss.read_text().split()]
    if values:
        mb = statistics.median(values) / 1024
        add("peak resident memory of the play-through", f"{mb:.0f} MiB", "≤ 120 MB", mb * 1.048576 <= 120,
            f"{len(values)} runs, /usr/bin/time -f %M")

for name, what, runs in [("demo_rss.txt", "peak resident memory of the headless demo, 11 screenshots", "≤ 80 MB"),
                         ("window_play_rss.txt", "peak resident memory of the play-through in the window", "≤ 120 MB")]:
    f = out / name
    if f.exists():
        values = [int(v) for v in f.read_text().split()]
        if values:
            mb = statistics.median(values) / 1024
            add(what, f"{mb:.0f} MiB", runs, mb * 1.048576 <= float(runs.split()[1]),
                f"{len(values)} run(s), /usr/bin/time -f %M")

for s in SCREENS:
    r = find(screens, f"HeadlessFrame/{s}/rest")
    if r:
        foreign = int(r.get("foreign_textures", 0))
        add(f"texture cache on {s} (reached the app's way)", f"{int(r['textures'])} pictures, {r['texture_MiB']:.1f} MiB",
            "only the screen's own", foreign <= 1,
            f"{foreign} not its own" + (" (the round fade's overlay)" if foreign == 1 else ""))

for s in SCREENS:
    r = find(screens, f"Create/{s}/analytics_pair")
    if r:
        apart = r["apart_pct"]
        add(f"creation, {s}: endpoint that never answers vs none (interleaved)",
            f"{r['silent_endpoint_ms']:.2f} vs {r['no_endpoint_ms']:.2f} ms ({apart:+.1f} %)",
            "within 5 %", abs(apart) <= 5, f"100 pairs in turns; {int(r['http_pending'])} hits left waiting")

poses = [(n.split("/")[-1], ms(r) * 1000) for n, r in engine.items() if n.startswith("SkeletonFrame/pose/")]
quads = [(n.split("/")[-1], ms(r) * 1000) for n, r in engine.items() if n.startswith("SkeletonFrame/pose_and_quads/")]
if poses:
    lo, hi = min(poses, key=lambda p: p[1]), max(poses, key=lambda p: p[1])
    add("skeleton per skeleton per frame (advance, pose)", f"{lo[1]:.2f}–{hi[1]:.2f} µs", "-", None,
        f"{lo[0]} to {hi[0]}; with the quads to draw up to {max(q[1] for q in quads):.2f} µs")
for n in [1, 10, 100, 1000]:
    r = find(engine, f"ActionsAndTimers/{n}")
    if r and "BigO" not in r.get("aggregate_name", ""):
        add(f"actions and timers, {n} node(s)", f"{ms(r) * 1000:.2f} µs ({ms(r) * 1e6 / n:.0f} ns a node)", "linear", None)
big, rms = engine.get("ActionsAndTimers_BigO"), engine.get("ActionsAndTimers_RMS")
ten, thousand = find(engine, "ActionsAndTimers/10"), find(engine, "ActionsAndTimers/1000")
if big and rms and ten and thousand:
    # Linear: the cost of a node at 1,000 nodes is no more than 1.5 times its cost at 10.
    ratio = (ms(thousand) / 1000) / (ms(ten) / 10)
    add("actions and timers, fit to c·N", f"c = {big['real_coefficient']:.0f} {big['time_unit']} a node, "
        f"RMS {rms['rms'] * 100:.0f} %", "linear", ratio <= 1.5,
        f"a node costs {ratio:.2f} times as much at 1,000 nodes as at 10")

machine = (out / "machine.txt").read_text() if (out / "machine.txt").exists() else ""
print("```")
print(machine.strip())
print("```")
print()
print("| measure | figure (median) | goal | met | note |")
print("|---|---|---|---|---|")
print("\n".join(lines))
