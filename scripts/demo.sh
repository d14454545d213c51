#!/usr/bin/env bash
# Builds the app and runs it: in a window when there is a display to open one
# on, otherwise headless on the bundled demo script, writing the trace and the
# screenshots to demo-output/ (or the folder given first). MIRABELT_HEADLESS=1
# asks for the headless demo anyway. Options after it go to the window run
# (for instance --record session.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/demo-output
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  out=$(realpath -m "$1")
  shift
fi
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

if [ "${MIRABELT_HEADLESS:-}" != "1" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] &&
  [ "${SDL_VIDEODRIVER:-}" != "dummy" ]; then
  echo "demo: opening the window (close it to end)"
  "$program" --trace "$out/window-trace.jsonl" --data-dir "$out/data" --screenshots "$out" "$@"
  if ! grep -q '"no window (' "$out/window-trace.jsonl"; then
    echo "demo: trace of the window run in $out/window-trace.jsonl"
    exit 0
  fi
  echo "demo: no window could be opened; running the headless demo"
fi
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$program" --headless --script "$script" \
  --trace "$out/trace.jsonl" --screenshots "$out" --data-dir "$out/data" --seed 1
echo "demo: trace in $out/trace.jsonl, screenshots in $out"
