#!/usr/bin/env bash
# The engine demo in a real window on a virtual X server: real mouse and key
# events through xdotool, pictures of the real window through xwd, the session
# recorded and replayed headless to the same trace. Without a display the same
# options run headless. Skips (exit 0) when the X tools are missing or the
# server does not start.
source "$(dirname "$0")/lib/setup.sh"

# No display: the run goes on headless, says so, and records nothing.
printf 'wait 0.5\n' > "$out/short.txt"
SDL_VIDEODRIVER=dummy "$demo" --script "$out/short.txt" --trace "$out/fallback.jsonl" --data-dir "$out/data0" \
  --record "$out/none.txt" 2>/dev/null
grep -q '"no window (SDL_VIDEODRIVER is dummy): running headless"' "$out/fallback.jsonl"
grep -q '"--record records a window session: nothing is recorded"' "$out/fallback.jsonl"
grep -q '"ev":"scene"' "$out/fallback.jsonl"
test ! -e "$out/none.txt"
# Without any display SDL would pick its invisible offscreen driver: that is no
# window either, unless SDL_VIDEODRIVER names it.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$demo" --script "$out/short.txt" --trace "$out/nodisplay.jsonl" \
  --data-dir "$out/data0" 2>/dev/null
grep -q '"no window (.*): running headless"' "$out/nodisplay.jsonl" ||
  { echo "a run without a display did not fall back to headless"; exit 1; }
# (Its EGL libraries are unloaded before exit, which LeakSanitizer cannot follow.)
env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  "$demo" --script "$out/short.txt" --trace "$out/offscreen.jsonl" --data-dir "$out/data0" 2>/dev/null
! grep -q '"no window' "$out/offscreen.jsonl" || { echo "the offscreen driver asked for by name was refused"; exit 1; }

source "$(dirname "$0")/lib/virtual_display.sh"
start_virtual_display "$out" xdotool xwd

# Under LeakSanitizer the X libraries' few allocations that SDL unloads before
# exit cannot be told apart (no module left to name); the window loop's own
# leaks are checked by the engine tests on the dummy driver.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  "$demo" --trace "$out/live.jsonl" --record "$out/session.txt" --data-dir "$out/data1" --seed 9 --view 800x600 \
  >"$out/stdout.txt" 2>"$out/stderr.txt" &
demo_pid=$!
end_at_exit demo_pid

# Waits until the live trace has a line with the text, or fails after 10 s.
wait_for() {
  for _ in $(seq 200); do
    grep -qF -- "$1" "$out/live.jsonl" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "the window run never logged '$1'"; cat "$out/stderr.txt"; exit 1
}
wait_for '"ev":"scene"'
win=$(timeout 10 xdotool search --sync --name '^engine demo$' | head -1)
[ -n "$win" ] || { echo "no window titled 'engine demo'"; exit 1; }
wait_for 'demo: one second'

# A click, then a drag; each leaves the magenta marker under the pointer.
xdotool mousemove --window "$win" 200 150 click 1
wait_for 'demo: touch ended at 256 576'
sleep 0.2  # a frame or two to show it
xwd -id "$win" -silent > "$out/click.xwd"
xdotool mousemove --window "$win" 200 150 mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$win" $((200 + step * 50)) $((150 + step * 37)) && sleep 0.03
done
xdotool mousemove --window "$win" 600 450 mouseup 1
wait_for 'demo: touch ended at 768 192'
sleep 0.2
xwd -id "$win" -silent > "$out/drag.xwd"
xdotool key --window "$win" Escape
wait_for 'demo: key 1 released'
sleep 0.1
kill -TERM "$demo_pid"
wait "$demo_pid"
demo_pid=""

# The same session, headless, from the recording.
"$demo" --headless --script "$out/session.txt" --trace "$out/replay.jsonl" --data-dir "$out/data2" --seed 9 \
  --view 800x600 2>/dev/null

# F11 under a window manager (openbox, which does what a desktop's does with
# fullscreen): the window fills the screen, the picture stretched over it,
# and a second F11 brings the window back at its size.
if command -v openbox >/dev/null; then
  openbox --sm-disable >"$out/wm.log" 2>&1 &
  wm_pid=$!
  end_at_exit wm_pid
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    "$demo" --trace "$out/full.jsonl" --data-dir "$out/data3" --view 800x600 >/dev/null 2>"$out/full.err" &
  demo_pid=$!
  win=$(timeout 10 xdotool search --sync --name '^engine demo$' | head -1)
  size() { xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
  wait_size() {
    for _ in $(seq 200); do
      [ "$(size)" = "$1" ] && return 0
      sleep 0.05
    done
    echo "the window is $(size), not $1"; cat "$out/full.err"; exit 1
  }
  wait_size 800x600
  sleep 0.3
  xwd -id "$win" -silent > "$out/windowed.xwd"
  xdotool key --window "$win" F11
  wait_size 1280x1024
  sleep 0.5
  xwd -id "$win" -silent > "$out/full.xwd"
  xdotool key --window "$win" F11
  wait_size 800x600
  kill -TERM "$demo_pid"
  wait "$demo_pid"
  demo_pid=""
  kill "$wm_pid"
  wm_pid=""
else
  echo "openbox is not installed: F11 is not checked"
fi

python3 - "$out" <<'PY'
import json, os, struct, sys
out = sys.argv[1]

def xwd(path):
    data = open(path, "rb").read()
    h = struct.unpack(">25I", data[:100])
    size, depth, w, hgt, order, bpp, bpl, ncolors = h[0], h[3], h[4], h[5], h[7], h[11], h[12], h[19]
    masks = h[14:17]
    assert bpp == 32, "32-bit pixels, got %d" % bpp
    pixels = data[size + ncolors * 12:]
    def at(x, y):
        raw = pixels[y * bpl + x * 4: y * bpl + x * 4 + 4]
        v = struct.unpack("<I" if order == 0 else ">I", raw)[0]
        rgb = []
        for m in masks:
            shift = (m & -m).bit_length() - 1
            rgb.append((v & m) >> shift)
        return tuple(rgb)
    return w, hgt, at

def magenta(c):
    return c[0] > 200 and c[1] < 60 and c[2] > 200

w, h, click = xwd(out + "/click.xwd")
assert (w, h) == (800, 600), (w, h)
assert magenta(click(200, 150)), ("marker under the click", click(200, 150))
sky = click(400, 20)
assert sky[2] > sky[0] and not magenta(sky), ("the demo's sky", sky)
if os.path.exists(out + "/full.xwd"):
    fw, fh, full = xwd(out + "/full.xwd")
    assert (fw, fh) == (1280, 1024), (fw, fh)
    ww, wh, windowed = xwd(out + "/windowed.xwd")
    # The sky's corners and the middles of the still blobs, at the same share
    # of either picture.
    for fx, fy in ((0.02, 0.02), (0.98, 0.98), (200 / 1024, 1 - 200 / 768), (400 / 1024, 1 - 500 / 768),
                   (850 / 1024, 1 - 550 / 768)):
        a, b = full(int(fx * fw), int(fy * fh)), windowed(int(fx * ww), int(fy * wh))
        assert max(abs(p - q) for p, q in zip(a, b)) < 24, ("fullscreen", (fx, fy), a, b)
_, _, drag = xwd(out + "/drag.xwd")
assert magenta(drag(600, 450)), ("marker at the end of the drag", drag(600, 450))
assert not magenta(drag(200, 150)), "the marker left the first point"

def load(name):
    return [json.loads(l) for l in open(out + "/" + name)]
live, replay = load("live.jsonl"), load("replay.jsonl")
logs = [e["text"] for e in live if e["ev"] == "log"]
assert "demo: touch began at 256 576" in logs, logs
assert "demo: touch ended at 768 192" in logs, logs
assert logs[-1] == "demo: key 1 released", logs
script = [l.split()[0] for l in open(out + "/session.txt") if l.strip() and not l.startswith("#")]
assert script.count("down") == 2 and script.count("up") == 2 and "move" in script and "key" in script, script
assert live == replay, "\n".join(
    "%s | %s" % (a, b) for a, b in zip(live, replay) if a != b) or "lengths %d %d" % (len(live), len(replay))
PY
echo ok
