#!/usr/bin/env bash
# A soak: the real program, headless, on a random-tap script of HOURS hours of
# virtual time (default 3) across every screen, in the build folder BUILD
# (default build-asan, AddressSanitizer with leak checking at the end).
# Samples the program's resident memory as it goes and prints it by hour of
# virtual time; fails when the program does not end normally.
#
#   scripts/soak.sh [HOURS] [BUILD] [SEED]
#
# Taps go half to random points, half to the screens' buttons; one command in
# ten is the back key, one in fifty a trip to the background and back.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:-3}
build=$(realpath "${2:-$root/build-asan}")
seed=${3:-1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

python3 - "$hours" "$seed" > "$out/soak.txt" <<'PY'
import random, sys
hours, seed = float(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
# The way into the play area (play, next) twice over: taps elsewhere lead out.
buttons = [(505, 130), (969, 373), (505, 130), (969, 373), (789, 632), (213, 455), (807, 455), (512, 198), (807, 571), (60, 720),
           (105, 160), (150, 700), (50, 700), (258, 540), (429, 540), (690, 60), (150, 680), (516, 450),
           (880, 670), (105, 160), (900, 250)]
t = 0.0
while t < hours * 3600:
    r = rng.random()
    if r < 0.1:
        print("key back")
    elif r < 0.12:
        print("background")
        print("wait %.2f" % rng.uniform(0.1, 2))
        print("foreground")
    elif r < 0.56:
        x, y = rng.choice(buttons)
        print("tap %d %d" % (x, y))
    else:
        print("tap %d %d" % (rng.uniform(0, 1024), rng.uniform(0, 768)))
    wait = rng.uniform(0.1, 3.0)
    print("wait %.2f" % wait)
    t += wait
PY

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
start=$(date +%s)
"$build/mirabelt" --headless --script "$out/soak.txt" --trace "$out/trace.jsonl" --data-dir "$out/data" \
  --seed "$seed" 2>"$out/stderr.txt" &
pid=$!
: > "$out/rss.txt"
# Resident memory and the virtual time the trace has reached, twice a second.
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  t=$(tail -c 4096 "$out/trace.jsonl" 2>/dev/null | tail -n 2 | head -n 1 | sed -n 's/^{"t":\([0-9.]*\),.*/\1/p' || true)
  [ -n "$rss" ] && [ -n "$t" ] && echo "$t $rss" >> "$out/rss.txt"
  sleep 0.5
done
status=0
wait "$pid" || status=$?
seconds=$(( $(date +%s) - start ))

python3 - "$out" "$hours" "$status" "$seconds" <<'PY'
import json, sys
out, hours, status, seconds = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
samples = [tuple(map(float, l.split())) for l in open(f"{out}/rss.txt")]
scenes, taps, last = {}, 0, 0.0
with open(f"{out}/trace.jsonl", errors="replace") as f:
    for line in f:
        try:
            e = json.loads(line)
        except ValueError:
            continue
        last = e["t"]
        if e["ev"] == "scene":
            scenes[e["name"]] = scenes.get(e["name"], 0) + 1
print(f"soak: {last / 3600:.2f} h of virtual time in {seconds} s, exit status {status}")
print("soak: screens entered: " + ", ".join(f"{k} {v}" for k, v in sorted(scenes.items())))
if samples:
    def at(t):
        after = [s for s in samples if s[0] >= t]
        return (after[0] if after else samples[-1])[1] / 1024
    print(f"soak: resident memory {samples[0][1] / 1024:.0f} MB at {samples[0][0]:.0f} s, " +
          ", ".join(f"{at(h * 3600):.0f} MB at {h} h" for h in range(1, int(hours) + 1)) +
          f", {samples[-1][1] / 1024:.0f} MB at the end")
PY
if [ "$status" -ne 0 ]; then
  echo "soak: the program failed:"
  tail -30 "$out/stderr.txt"
  exit 1
fi
