#!/usr/bin/env bash
# A few asset files of every kind the screens read, each removed, truncated,
# replaced by random bytes and replaced by a folder in turn: the play-through of every screen ends
# normally each time, and a removed or garbled file is named in the log.
# (scripts/asset_faults.py breaks every file when run by hand.)
set -euo pipefail
build=$1
src=$2
jobs=$(( $(nproc) / 4 > 0 ? $(nproc) / 4 : 1 ))
python3 "$src/scripts/asset_faults.py" --build "$build" --jobs "$jobs" --require-named removed,garbage,folder \
  --files "Parrot.json" "Camel.atlas" "SkyParticle.plist" "MultiLanguage.plist" "MAIN SCREEN.mp3" \
  "main_bird_Title_13.png" "Splash_ipad_landscape@Normal.png" "Bird_Name_3.mp3" "camel.mp4" "GROBOLD.ttf"
