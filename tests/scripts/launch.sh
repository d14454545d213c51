#!/usr/bin/env bash
# Two scripted launches of the app on one data folder: the launch steps in
# order, the splash giving way after 1.5 s, the flag loop on the second
# launch, background and foreground, and the host's callbacks. Then SIGTERM
# ends a headless run that plays SDL's audio (whose start used to take the
# signal over) in the middle of its frames.
source "$(dirname "$0")/lib/setup.sh"

cat > "$out/run.txt" <<'SCRIPT'
wait 2
background
wait 0.5
foreground
host ScaleMyView 89
host-thread saveShareCallback
host-thread isAdColonyAdAvailable
wait 0.1
SCRIPT
for n in 1 2; do
  "$app" --headless --audio recording --script "$out/run.txt" --trace "$out/t$n.jsonl" \
    --data-dir "$out/data" --seed 3 --lang fr --view 1136x640 2>/dev/null
done
# The first launch again with each frame's cost in the trace.
rm -rf "$out/data"
"$app" --headless --audio recording --script "$out/run.txt" --trace "$out/frames.jsonl" --trace-frames \
  --data-dir "$out/data" --seed 3 --lang fr --view 1136x640 2>/dev/null

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def load(n):
    return [json.loads(l) for l in open(f"{out}/t{n}.jsonl")]
first, second = load(1), load(2)

# Frame costs come only on request, one event a frame, and leave every other
# line of the trace as it is.
assert not [e for e in first if e["ev"] == "frame"]
lines = open(f"{out}/frames.jsonl").read().splitlines()
costs = [json.loads(l) for l in lines if json.loads(l)["ev"] == "frame"]
assert [l for l in lines if json.loads(l)["ev"] != "frame"] == open(f"{out}/t1.jsonl").read().splitlines()
assert len(costs) == len({e["t"] for e in costs}) >= 150, len(costs)
assert all(e["cost_ms"] >= 0 for e in costs)

def steps(events):
    s = []
    for e in events:
        if e["t"] > 0: break
        if e["ev"] == "settings.set": s.append(e["key"])
        elif e["ev"] == "settings.flush": s.append("flush")
        elif e["ev"] == "host.call": s.append(e["method"] + ":" + e["arg"])
        elif e["ev"] == "scene": s.append("scene:" + e["name"])
    return s

launch = ["call_multilang:19", "SpineIndex", "flush", "IsAppOpenFirsTime_Spine", "flush", "SpineResetData", "flush",
          "Hint_On", "flush", "call_multilang:19", "CheckGameStatusOnce", "flush", "hideMore:", "scene:SplashScreen"]
assert steps(first) == launch, steps(first)
assert steps(second) == ["call_multilang:19", "SpineDataFlag_", "flush"] + launch[1:], steps(second)

scenes = [(e["t"], e["name"]) for e in first if e["ev"] == "scene"]
assert scenes[:2] == [(0.0, "SplashScreen"), (1.5, "MainScreen_Bird")], scenes
assert not [e for e in first if e["ev"] == "transition" and e["t"] < 1.6], "no transition after the splash"

# Background silences effects then music; foreground restores both (switched on).
vol = [(e["t"], e["ev"], e["v"]) for e in first if e["ev"] in ("music.volume", "effects.volume")]
bg = [v for v in vol if v[0] == 2.0]
assert bg[:2] == [(2.0, "effects.volume", 0.0), (2.0, "music.volume", 0.0)], vol
fg = [v for v in vol if v[0] == 2.5]
assert ("music.volume", 1.0) in [(v[1], v[2]) for v in fg] and ("effects.volume", 1.0) in [(v[1], v[2]) for v in fg], vol

logs = [e["text"] for e in first if e["ev"] == "log"]
assert "89 View Scale" in logs and "Sharing Done" in logs, logs
boxes = [e for e in first if e["ev"] == "messagebox"]
assert boxes and boxes[0]["title"] == "AdColony ad Available", boxes
print("ok")
PY

# A run far longer than the test: SIGTERM must end it, killed by the signal.
printf 'wait 10000000\nquit\n' > "$out/long.txt"
"$app" --headless --audio mixer --script "$out/long.txt" --trace "$out/long.jsonl" --data-dir "$out/data-long" \
  2>/dev/null &
pid=$!
for _ in $(seq 300); do
  grep -q '"name":"MainScreen_Bird"' "$out/long.jsonl" 2>/dev/null && break
  sleep 0.1
done
grep -q '"name":"MainScreen_Bird"' "$out/long.jsonl" || { kill -KILL "$pid"; echo "the long run did not start"; exit 1; }
kill -TERM "$pid"
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  echo "SIGTERM did not end the run"
  exit 1
fi
rc=0
wait "$pid" || rc=$?
[ "$rc" = 143 ] || { echo "the run ended with $rc, not by SIGTERM"; exit 1; }
echo "ok: SIGTERM"

# libcurl is opened by the first request, not at launch: the program is not
# linked with it (the analytics tests send through it on loopback).
if readelf -d "$app" | grep -q 'NEEDED.*libcurl'; then echo "the program is linked with libcurl"; exit 1; fi
echo "ok: not linked with libcurl"
