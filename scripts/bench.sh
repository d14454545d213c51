#!/usr/bin/env bash
# Builds the benchmarks (RelWithDebInfo, build-bench/) and runs all of them on
# the real app and assets, writing the results and a summary table into
# bench-results/ (or $BENCH_OUT). Usage: scripts/bench.sh [REPETITIONS]
# Not part of the test run: these are timings.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
reps=${1:-5}
out=${BENCH_OUT:-$root/bench-results}

# Google Benchmark, hyperfine, GNU time, and a virtual X server with Mesa's
# software OpenGL for the window frames.
# LÖVE draws the peer's frame (bench/peer).
MIRABELT_SETUP_EXTRA="${MIRABELT_SETUP_EXTRA:-} libbenchmark-dev hyperfine time xvfb xauth libgl1-mesa-dri love" scripts/setup.sh
scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRABELT_BENCH=ON -DBUILD_TESTING=OFF
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
  echo "date: $(date -u +%Y-%m-%dT%H:%M:%SZ)"
  echo "commit: $(git rev-parse --short HEAD 2>/dev/null || echo none)"
  echo "nproc: $(nproc)"
  echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
  echo "memory: $(grep MemTotal /proc/meminfo | awk '{print $2 " kB"}')"
  echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
} > "$out/machine.txt"

gbench=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true --benchmark_out_format=json)
export SDL_AUDIODRIVER=dummy

echo "== engine parts"
build-bench/bench/engine_bench "${gbench[@]}" --benchmark_out="$out/engine.json"

echo "== screens, headless"
SDL_VIDEODRIVER=dummy build-bench/bench/screens_bench "${gbench[@]}" --benchmark_out="$out/screens.json"

echo "== screens in the window (virtual X server, OpenGL through llvmpipe)"
# Batching on, as SDL has it when no renderer is asked for; no wait for the
# display's refresh.
SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1 vblank_mode=0 \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  build-bench/bench/window_bench "${gbench[@]}" --benchmark_out="$out/window.json"

echo "== the play area's frame beside LÖVE's, in turns under one virtual display"
# window_bench writes the frame's draw calls; then the two draw it in turns.
cat > "$work/peer.sh" <<PEER
set -euo pipefail
build-bench/bench/window_bench --export-peer="$work/peer"
for round in \$(seq $reps); do
  build-bench/bench/window_bench --benchmark_filter='^WindowFrame/play_area/rest\$' --benchmark_format=json \
    > "$work/peer/ours_\$round.json"
  love bench/peer "$work/peer" 600 > "$work/peer/love_\$round.txt"
done
PEER
mkdir -p "$work/peer"
SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1 vblank_mode=0 \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/peer.sh"
python3 - "$work/peer" "$reps" > "$out/peer.json" <<'PY'
import json, re, statistics, sys, subprocess
d, reps = sys.argv[1], int(sys.argv[2])
ours = [json.load(open(f"{d}/ours_{r}.json"))["benchmarks"][0]["real_time"] for r in range(1, reps + 1)]
love = [float(re.search(r"([0-9.]+) ms", open(f"{d}/love_{r}.txt").read()).group(1)) for r in range(1, reps + 1)]
version = subprocess.run(["love", "--version"], capture_output=True, text=True).stdout.strip()
print(json.dumps({"ours_ms": statistics.median(ours), "love_ms": statistics.median(love), "rounds": reps,
                  "ours": ours, "love_all": love, "love": version}))
PY

app=(build-bench/mirabelt --headless --seed 1234)
echo "== cold launch to the title screen's first drawn frame"
hyperfine --warmup 3 --runs $((reps * 6)) --export-json "$out/launch.json" \
  --prepare "rm -rf $work/launch" \
  "${app[*]} --script bench/scripts/cold_launch.script --data-dir $work/launch/data --screenshots $work/launch"

echo "== exec to the window's first present"
# The first drawn frame's wall clock in the trace, less the time just before exec.
cat > "$work/present.sh" <<PRESENT
set -euo pipefail
for run in \$(seq $((reps * 2))); do
  rm -rf "$work/present"
  start=\$(date +%s%N)
  build-bench/mirabelt --seed 1234 --script bench/scripts/first_present.script --data-dir "$work/present/data" \
    --trace "$work/present_\$run.jsonl" --trace-frames > /dev/null 2>&1
  echo "\$start $work/present_\$run.jsonl"
done
PRESENT
SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1 vblank_mode=0 \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/present.sh" > "$work/present_runs.txt"
python3 - "$work/present_runs.txt" > "$out/first_present.json" <<'PY'
import json, sys
times = []
for line in open(sys.argv[1]):
    start, trace = line.split()
    for l in open(trace):
        e = json.loads(l)
        if e["ev"] == "frame" and "draw_calls" in e:
            times.append(e["wall_ms"] - int(start) / 1e6)
            break
print(json.dumps({"times_ms": times}))
PY

echo "== a minute of play through every screen"
hyperfine --warmup 1 --runs $((reps * 2)) --export-json "$out/play_through.json" \
  --prepare "rm -rf $work/play" \
  "${app[*]} --script bench/scripts/play_through.script --data-dir $work/play/data"

echo "== peak resident memory of the minute of play"
: > "$out/play_through_rss.txt"
for _ in $(seq "$reps"); do
  rm -rf "$work/play"
  /usr/bin/time -f %M -o "$work/rss" "${app[@]}" --script bench/scripts/play_through.script \
    --data-dir "$work/play/data" 2>/dev/null
  cat "$work/rss" >> "$out/play_through_rss.txt"
done

echo "== peak resident memory of the headless demo with its screenshots, and of the window's minute of play"
: > "$out/demo_rss.txt"
: > "$out/window_play_rss.txt"
for _ in $(seq "$reps"); do
  rm -rf "$work/demo"
  /usr/bin/time -f %M -o "$work/rss" "${app[@]}" --script scripts/demo.script \
    --data-dir "$work/demo/data" --screenshots "$work/demo" 2>/dev/null
  cat "$work/rss" >> "$out/demo_rss.txt"
done
rm -rf "$work/play"
SDL_RENDER_DRIVER=opengl SDL_RENDER_BATCHING=1 vblank_mode=0 xvfb-run -a -s "-screen 0 1280x1024x24" \
  /usr/bin/time -f %M -o "$work/rss" build-bench/mirabelt --seed 1234 --script bench/scripts/play_through.script \
  --data-dir "$work/play/data" > /dev/null 2>&1
cat "$work/rss" >> "$out/window_play_rss.txt"

echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >> "$out/machine.txt"
python3 bench/report.py "$out" > "$out/summary.md"
cat "$out/summary.md"
