#!/usr/bin/env bash
# The app in its real window on a virtual X server, driven by real mouse
# clicks (xdotool): from the splash through the title screen and its language
# popup, the category screen (with a "Coming Soon" message box drawn over it
# that stays open while the app runs on), into the play area and its video.
# Pictures of the real window (xwd) are checked against the headless golden
# pictures of the same states; the video must be moving in the window. The
# session is recorded and replayed headless to the same trace. A second run
# in Arabic checks its message box against a reference picture (in
# tests/golden/window). Audio runs on SDL's dummy
# driver. Skips (exit 0) when the X tools are missing or the server does not
# start. With WINDOW_SHOTS set, the window's pictures are written there as PNG.
source "$(dirname "$0")/lib/setup.sh"

source "$(dirname "$0")/lib/virtual_display.sh"
start_virtual_display "$out" xdotool xwd xwininfo xprop

# The farm app is not in the store yet: its icon shows "Coming Soon".
mkdir -p "$out/data"
echo '{"com.quorvin.farmfriends": 0}' > "$out/data/desktop_host.json"
cp -r "$out/data" "$out/data-replay"

# LeakSanitizer cannot tell the X libraries' allocations apart once SDL has
# unloaded them; the window code's own leaks are checked on the dummy driver.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  "$app" --trace "$out/live.jsonl" --record "$out/session.txt" --data-dir "$out/data" --seed 7 --view 1024x768 \
  >"$out/stdout.txt" 2>"$out/stderr.txt" &
app_pid=$!
end_at_exit app_pid

fail() {
  echo "$1"
  echo "--- trace tail"; tail -5 "$trace" 2>/dev/null || true
  echo "--- stderr"
  # A sanitizer's report from its start, else the last lines.
  if grep -q "^==[0-9]*==ERROR" "$out/stderr.txt"; then
    sed -n '/^==[0-9]*==ERROR/,$p' "$out/stderr.txt" | head -60
  else
    tail -20 "$out/stderr.txt"
  fi
  exit 1
}
trace=$out/live.jsonl
count() {
  local n
  n=$(grep -cF -- "$1" "$trace" 2>/dev/null) || true
  echo "${n:-0}"
}
# Waits until the live trace holds the text more than `seen` times (20 s).
wait_for() {
  local text=$1 seen=${2:-0}
  for _ in $(seq 400); do
    [ "$(count "$text")" -gt "$seen" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "the app ended while waiting for '$text'"
    sleep 0.05
  done
  fail "the window run never logged '$text'"
}
# Clicks at a design point (1024 x 768, origin bottom left) until the trace
# shows the text once more: a screen answers taps only some time after it
# appears, and real time on a loaded machine is not the app's time.
click_until() {
  local x=$1 y=$2 text=$3 seen
  seen=$(count "$text")
  for _ in $(seq 40); do
    xdotool mousemove --window "$win" "$x" $((768 - y)) click 1
    for _ in $(seq 10); do
      [ "$(count "$text")" -gt "$seen" ] && return 0
      sleep 0.05
    done
  done
  fail "clicks at $x $y never led to '$text'"
}
shot() { xwd -id "$win" -silent > "$out/$1.xwd"; }

wait_for '"name":"SplashScreen"'
win=$(timeout 20 xdotool search --sync --name '^Mirabelt$' | head -1) || true
[ -n "$win" ] || fail "no window titled 'Mirabelt'"
# The app's icon, at its size.
xprop -id "$win" -f _NET_WM_ICON 32c _NET_WM_ICON > "$out/icon.txt"
grep -q '^_NET_WM_ICON(CARDINAL) = 256, 256,' "$out/icon.txt" || fail "the window has no 256 x 256 icon"
sleep 0.5
shot splash
wait_for '"name":"MainScreen_Bird"'
click_until 50 680 'LanguageSelection'
sleep 0.6
shot language
click_until 605 201 '"name":"MainScreen_Bird"'
sleep 2.5
shot main
click_until 505 130 '"phase":"start","to":"Other_Games"'
wait_for '"phase":"end","to":"Other_Games"'
sleep 0.6
shot category

# The message box is drawn over the app's picture, and the app runs on under
# it: its next button, beside the box, leads into the play area while the box
# is still open; Return closes it.
click_until 258 540 '"ev":"messagebox"'
sleep 0.5
shot coming_soon
click_until 969 373 '"phase":"start","to":"PlayArea_Video"'
wait_for '"phase":"end","to":"PlayArea_Video"'
sleep 0.3
shot play_with_box
xdotool key --window "$win" Return
sleep 0.3
shot play_hint

# The hint's close button; the spelling begins with the first letter.
click_until 789 632 '"file":"A.mp3"'
sleep 5.5
shot play_area
click_until 213 455 '"file":"ant.mp4","op":"play"'
sleep 1.2
shot play_video
sleep 0.6
shot play_video_later
xdotool key --window "$win" Escape
wait_for '"phase":"end","to":"Other_Games"' 1
sleep 0.3
kill -TERM "$app_pid"
wait "$app_pid" || fail "the window run did not end cleanly"
app_pid=""

# The same session, headless, from the recording.
"$app" --headless --script "$out/session.txt" --trace "$out/replay.jsonl" --data-dir "$out/data-replay" --seed 7 \
  --view 1024x768 2>"$out/replay.err" || { cat "$out/replay.err"; exit 1; }

# The same box in Arabic, read by its pixels: the app in Arabic plays a
# script on the window's frames to the box, and the box's title and text in
# the window are those of the reference picture (looked at when it was
# made: the words read right to left, joined, with their marks).
cat > "$out/arabic.txt" <<'SCRIPT'
wait 3.5
tap 505 130
wait 4.0
tap 258 540
wait 60
SCRIPT
mkdir -p "$out/data-ar"
cp "$out/data/desktop_host.json" "$out/data-ar/"
trace=$out/arabic.jsonl
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  "$app" --lang ar --script "$out/arabic.txt" --trace "$trace" --data-dir "$out/data-ar" --seed 7 \
  --view 1024x768 >"$out/stdout.txt" 2>"$out/stderr.txt" &
app_pid=$!
wait_for '"title":"قريبًا"'
win=$(timeout 20 xdotool search --sync --name '^Mirabelt$' | head -1) || true
[ -n "$win" ] || fail "no window titled 'Mirabelt'"
sleep 0.5
shot coming_soon_ar
kill -TERM "$app_pid"
wait "$app_pid" || fail "the Arabic window run did not end cleanly"
app_pid=""

# The window's pictures as PNG files.
python3 - "$out" <<'PY'
import glob, os, struct, sys, zlib
out = sys.argv[1]

def xwd_to_png(src, dst):
    data = open(src, "rb").read()
    h = struct.unpack(">25I", data[:100])
    size, w, hgt, order, bpp, bpl, ncolors, masks = h[0], h[4], h[5], h[7], h[11], h[12], h[19], h[14:17]
    assert bpp in (24, 32) and order == 0 and masks == (0xff0000, 0xff00, 0xff), (bpp, order, masks)
    step = bpp // 8
    pixels = data[size + ncolors * 12:]
    rows = []
    for y in range(hgt):
        line = pixels[y * bpl: y * bpl + w * step]
        row = bytearray(w * 3)
        row[0::3], row[1::3], row[2::3] = line[2::step], line[1::step], line[0::step]
        rows.append(b"\0" + bytes(row))
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    open(dst, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, hgt, 8, 2, 0, 0, 0)) +
                          chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))

for src in glob.glob(f"{out}/*.xwd"):
    xwd_to_png(src, src[:-4] + ".png")

# The box's light panel beside its text, in the middle of the window's height,
# over the category screen and still over the play area.
for name in ("coming_soon", "play_with_box"):
    data = open(f"{out}/{name}.xwd", "rb").read()
    h = struct.unpack(">25I", data[:100])
    size, bpl, ncolors = h[0], h[12], h[19]
    px = data[size + ncolors * 12 + 384 * bpl + 258 * 4:][:3]
    b, g, r = px[0], px[1], px[2]
    assert r > 240 and g > 235 and b > 225, (name, "no message box panel", (r, g, b))
PY

# Regions that hold still at these states (no figures, letters or particles)
# match the headless golden pictures: the same picture through the window's
# renderer. MEAN raises the limit where the two renderers filter shrunk
# pictures at different sub-pixel places (the language buttons at 0.6 x 0.72).
same() {
  local ref=$1 got=$2
  shift 2
  local args=()
  for r in "$@"; do args+=(--region "$r"); done
  "$build/png_diff" --mean "${MEAN:-6}" "${args[@]}" "$src/tests/golden/$ref" "$out/$got.png" >"$out/diff.txt" \
    || { cat "$out/diff.txt"; fail "the window's $got picture is not the golden $ref"; }
}
same main.png main 330,190,420,110 420,320,280,60
MEAN=9 same main_language.png language 230,110,560,540
same category.png category 200,120,620,400 300,30,420,60
same category.png coming_soon 300,30,420,60
same play_hint.png play_hint 250,150,520,420
same play_spelling.png play_area 10,10,100,100 760,150,90,220 280,660,120,80
same play_video.png play_video 300,90,420,120 760,150,90,220
# The Arabic box's title and its two lines of text. When the box's look is
# meant to change: WINDOW_SHOTS=DIR ctest -R script.window_app, look at
# DIR/window_coming_soon_ar.png and copy it to tests/golden/window/coming_soon_ar.png.
same window/coming_soon_ar.png coming_soon_ar 440,300,150,45 285,348,455,52
# The video moves in the window: the ant walks between the two pictures.
if "$build/png_diff" --mean 2 --region 330,250,380,230 "$out/play_video.png" "$out/play_video_later.png" \
  >"$out/diff.txt"; then
  cat "$out/diff.txt"
  fail "the video stood still in the window"
fi
# The splash came first, as its own picture.
if "$build/png_diff" --mean 20 --region 0,0,1024,768 "$out/main.png" "$out/splash.png" >/dev/null; then
  fail "the first picture was not the splash"
fi

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]

def load(name):
    return [json.loads(l) for l in open(f"{out}/{name}")]
live, replay = load("live.jsonl"), load("replay.jsonl")
scenes = [e["name"] for e in live if e["ev"] == "scene"]
assert scenes == ["SplashScreen", "MainScreen_Bird", "MainScreen_Bird", "Other_Games", "PlayArea_Video",
                  "Other_Games"], scenes
boxes = [e["title"] for e in live if e["ev"] == "messagebox"]
assert boxes == ["Coming Soon"], boxes
if live != replay:
    import difflib
    sys.exit("the replay differs from the window run:\n" + "\n".join(list(difflib.unified_diff(
        [json.dumps(e) for e in live], [json.dumps(e) for e in replay], "window", "replay", n=2, lineterm=""))[:40]))
PY

if [ -n "${WINDOW_SHOTS:-}" ]; then
  mkdir -p "$WINDOW_SHOTS"
  for name in splash main language category play_hint play_area play_video coming_soon coming_soon_ar; do
    cp "$out/$name.png" "$WINDOW_SHOTS/window_$name.png"
  done
fi
echo ok
