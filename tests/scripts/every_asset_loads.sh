#!/usr/bin/env bash
# A play-through of every screen with real sound decoding and pictures drawn:
# the splash, the title screen with its popup, the category screen, and every
# animal of the play area in cartoon and video mode. Fails on any file the app
# asked for that could not be found or loaded.
set -euo pipefail
build=$1
app=$build/mirabelt
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

{
  echo 'wait 1.0'
  echo 'screenshot splash.png'
  echo 'wait 5.5'
  echo 'screenshot main.png'
  echo 'tap 105 160'          # the language popup
  echo 'wait 1.0'
  echo 'screenshot popup.png'
  echo 'key back'
  echo 'wait 1.0'
  echo 'tap 505 130'          # play: to the category screen
  echo 'wait 3.0'
  echo 'screenshot category.png'
  echo 'tap 969 373'          # next: through the loading overlay to the play area
  echo 'wait 2.0'
  echo 'screenshot hint.png'
  echo 'tap 789 632'          # close the hint
  echo 'wait 7.0'
  for i in $(seq 14); do
    echo "screenshot cartoon_$i.png"
    echo 'tap 213 455'        # video mode
    echo 'wait 1.0'
    echo "screenshot video_$i.png"
    echo 'tap 807 455'        # back to the figure
    echo 'wait 1.0'
    echo 'tap 512 198'        # the real sound
    echo 'wait 2.2'
    echo 'tap 807 571'        # next animal
    echo 'wait 7.0'
  done
  echo 'tap 60 720'           # the settings panel
  echo 'wait 1.0'
  echo 'screenshot panel.png'
  echo 'key back'
  echo 'wait 2.0'
  echo 'key back'
  echo 'wait 2.0'
} > "$out/run.txt"

"$app" --headless --script "$out/run.txt" --trace "$out/trace.jsonl" --data-dir "$out/data" \
  --screenshots "$out/shots" --seed 5 ${MIRABELT_ASSETS:+--assets "$MIRABELT_ASSETS"} 2>/dev/null

python3 - "$out/trace.jsonl" <<'PY'
import json, re, sys
events = [json.loads(l) for l in open(sys.argv[1])]
bad = re.compile(r"cannot|could not|couldn.t|failed|no such|unable|not found|missing|broken", re.I)
problems = [e["text"] for e in events if e["ev"] == "log" and bad.search(e["text"])]
assert not problems, "files that did not load:\n" + "\n".join(problems)
scenes = [e["name"] for e in events if e["ev"] == "scene"]
for name in ("SplashScreen", "MainScreen_Bird", "Other_Games", "PlayArea_Video"):
    assert name in scenes, (name, scenes)
videos = {e["file"] for e in events if e["ev"] == "video" and e["op"] == "play"}
assert len(videos) == 14, sorted(videos)
textures = {e["file"] for e in events if e["ev"] == "texture"}
assert len(textures) > 60, len(textures)
sounds = {e["file"] for e in events if e["ev"] == "sound.play"}
assert len(sounds) > 30, sorted(sounds)
print(f"ok: {len(textures)} pictures, {len(sounds)} sounds, {len(videos)} videos")
PY
