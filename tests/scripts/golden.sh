#!/usr/bin/env bash
# Every screen and popup, rendered headless at a fixed seed and fixed script
# times (tests/golden/screens.script), compared with the reference pictures in
# tests/golden/: each channel of each pixel within 2 of the reference, at most
# 100 pixels beyond that. A changed picture fails the test and leaves a diff
# picture beside the new one in BUILD/golden/; scripts/update-golden.sh writes
# new references when the change is meant.
set -euo pipefail
build=$1
src=$2
golden=$src/tests/golden
out=$build/golden
tolerance=2
budget=100
rm -rf "$out"
mkdir -p "$out"

"$build/mirabelt" --headless --script "$golden/screens.script" --seed 1 --lang en --view 1024x768 \
  --data-dir "$out/data" --screenshots "$out" --trace "$out/trace.jsonl" 2>"$out/stderr.txt" \
  || { cat "$out/stderr.txt"; exit 1; }

# The script went where it means to: a wrong turn shows here before it shows
# as a picture.
python3 - "$out/trace.jsonl" <<'PY'
import json, sys
scenes = [e["name"] for e in map(json.loads, open(sys.argv[1])) if e["ev"] == "scene"]
want = ["SplashScreen", "MainScreen_Bird", "MainScreen_Bird", "Other_Games", "MainScreen_Bird", "Other_Games",
        "PlayArea_Video", "Other_Games", "MainScreen_Bird", "Other_Games", "PlayArea_Video"]
assert scenes == want, scenes
PY

changed=0
for ref in "$golden"/*.png; do
  name=$(basename "$ref" .png)
  "$build/png_diff" --tolerance $tolerance --budget $budget "$ref" "$out/$name.png" "$out/$name.diff.png" || changed=1
done
for shot in "$out"/*.png; do
  name=$(basename "$shot")
  case $name in *.diff.png) continue ;; esac
  if [ ! -e "$golden/$name" ]; then
    echo "$name: no reference picture"
    changed=1
  fi
done
if [ $changed != 0 ]; then
  echo "The pictures changed: see the .diff.png pictures in $out; if the change is meant, scripts/update-golden.sh"
  exit 1
fi

# The comparison itself sees a change.
if "$build/png_diff" --tolerance $tolerance --budget $budget "$golden/main.png" "$out/main_language.png" \
  "$out/check.diff.png" >/dev/null; then
  echo "png_diff took the language popup for the bare title screen"
  exit 1
fi
test -s "$out/check.diff.png"
echo ok
