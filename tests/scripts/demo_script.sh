#!/usr/bin/env bash
# The bundled demo script (scripts/demo.script) on the real program, headless:
# each of its pictures is taken on the screen its name promises, the title
# screen's language popup included.
set -euo pipefail
build=$1
src=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$build/mirabelt" --headless --audio recording --script "$src/scripts/demo.script" --trace "$out/trace.jsonl" \
  --screenshots "$out" --data-dir "$out/data" --seed 1 2>"$out/err" || { cat "$out/err"; exit 1; }

python3 - "$out" <<'PY'
import json, os, sys
from urllib.parse import parse_qs, urlsplit
out = sys.argv[1]
events = [json.loads(l) for l in open(f"{out}/trace.jsonl")]
shots = {os.path.basename(e["file"]): e["t"] for e in events if e["ev"] == "screenshot"}
for name in shots:
    assert os.path.getsize(f"{out}/{name}") > 0, name

def hits(screen):
    return [e["t"] for e in events
            if e["ev"] == "http.get" and parse_qs(urlsplit(e["url"]).query).get("cd") == [screen]]

# The popup opens after the title screen's picture and before its own, and
# the back key has closed it before the category screen.
popup = hits("MRBT : LanguageSelection")
assert len(popup) == 1, popup
assert shots["02_main_screen.png"] < popup[0] < shots["03_language_popup.png"], (shots, popup)
scenes = [(e["t"], e["name"]) for e in events if e["ev"] == "scene"]
order = [n for t, n in scenes]
assert order[:4] == ["SplashScreen", "MainScreen_Bird", "Other_Games", "PlayArea_Video"], order
category = next(t for t, n in scenes if n == "Other_Games")
assert shots["03_language_popup.png"] < category < shots["04_category_screen.png"], (shots, scenes)
print("ok")
PY
