#!/usr/bin/env bash
# Builds the app and runs it headless on the bundled demo script. The trace
# and the screenshots go to demo-output/ (or the folder given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/demo-output}
cd "$root"
scripts/setup.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p "$out"
program=build/engine_demo
script=scripts/engine_demo.script
if [ -x build/mirabelt ]; then
  program=build/mirabelt
  script=scripts/demo.script
fi
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$program" --headless --script "$script" \
  --trace "$out/trace.jsonl" --screenshots "$out" --data-dir "$out/data" --seed 1
echo "demo: trace in $out/trace.jsonl, screenshots in $out"
