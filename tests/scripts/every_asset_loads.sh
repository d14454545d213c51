#!/usr/bin/env bash
# A play-through of every screen with real sound decoding and pictures drawn:
# the splash, the title screen with its popup, the category screen, and every
# animal of the play area in cartoon and video mode. Fails on any file the app
# asked for that could not be found or loaded.
source "$(dirname "$0")/lib/setup.sh"

bash "$(dirname "$0")/lib/every_screen_script.sh" > "$out/run.txt"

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
