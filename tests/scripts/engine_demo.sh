#!/usr/bin/env bash
# The engine demo on the headless runner: a script drives it, the trace holds
# the core's events and the screenshot shows the sprites; bad scripts stop it.
source "$(dirname "$0")/lib/setup.sh"

cat > "$out/ok.txt" <<'SCRIPT'
# comments and blank lines are fine

wait 1.25
tap 400 500
key back
dump
screenshot shot.png
background
wait 1
foreground
quit
wait 100
SCRIPT
"$demo" --headless --script "$out/ok.txt" --trace "$out/trace.jsonl" --screenshots "$out/shots" \
  --data-dir "$out/data" --seed 7 --view 512x384

python3 - "$out" <<'PY'
import json, sys, struct
out = sys.argv[1]
events = [json.loads(l) for l in open(out + "/trace.jsonl")]
evs = [e["ev"] for e in events]
assert evs[0] == "scene" and events[0]["name"] == "DemoLayer", events[0]
assert all("t" in e for e in events)
assert [e["t"] for e in events] == sorted(e["t"] for e in events), "time goes forward"
log = [e for e in events if e["ev"] == "log" and e["text"] == "demo: one second"]
taps = [e["text"] for e in events if e["ev"] == "log" and e["text"].startswith("demo: touch")]
assert taps == ["demo: touch began at 400 500", "demo: touch ended at 400 500"], taps
assert log and log[0]["t"] == 1.0, log
tree = [e for e in events if e["ev"] == "tree"][0]
assert tree["t"] == 1.25, tree["t"]
layer = tree["root"]["children"][0]
assert layer["kind"] == "DemoLayer"
kinds = [c["kind"] for c in layer["children"]]
assert kinds.count("Sprite") == 7, kinds
shot = [e for e in events if e["ev"] == "screenshot"][0]
assert shot["file"].endswith("shots/shot.png")
# quit ends the run: nothing after the last wait's second
assert events[-1]["t"] <= 2.25 + 1e-9, events[-1]
with open(out + "/shots/shot.png", "rb") as f:
    head = f.read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n"
w, h = struct.unpack(">II", head[16:24])
assert (w, h) == (512, 384), (w, h)
PY

# Malformed scripts and options stop the runner before it starts, naming the line.
check_fails() {
  local what=$1 expect=$2; shift 2
  set +e
  msg=$("$@" 2>&1 >/dev/null)
  rc=$?
  set -e
  if [ $rc -eq 0 ]; then echo "expected failure: $what"; exit 1; fi
  if ! grep -q -- "$expect" <<<"$msg"; then echo "$what: message '$msg' lacks '$expect'"; exit 1; fi
}
printf 'wait 1\nfly 1 2\n' > "$out/bad1.txt"
check_fails "unknown command" "line 2" "$demo" --headless --script "$out/bad1.txt" --trace "$out/bad.jsonl"
test ! -s "$out/bad.jsonl" || { echo "a rejected script must not start the app"; exit 1; }
printf 'tap 1\n' > "$out/bad2.txt"
check_fails "malformed tap" "line 1" "$demo" --headless --script "$out/bad2.txt"
check_fails "missing script" "no-such-file" "$demo" --headless --script "$out/no-such-file"
check_fails "bad view" "--view" "$demo" --headless --view 12by3
check_fails "unknown option" "--colour" "$demo" --colour red
printf 'screenshot ../escape.png\n' > "$out/bad3.txt"
check_fails "screenshot outside its folder" "line 1" "$demo" --headless --script "$out/bad3.txt"
# A script on standard input.
printf 'wait 0.5\n' | "$demo" --headless --script - --trace "$out/stdin.jsonl" --data-dir "$out/data"
grep -q '"scene"' "$out/stdin.jsonl"
echo ok
