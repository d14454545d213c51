#!/usr/bin/env bash
# The engine's drawing in a real OpenGL window (Mesa on a virtual X server):
# the window-only cases of engine_tests, which skip themselves on SDL's dummy
# driver. Skips (exit 0) without Xvfb; exit 77 when the window has no OpenGL.
source "$(dirname "$0")/lib/setup.sh"
source "$(dirname "$0")/lib/virtual_display.sh"
start_virtual_display "$out"

# LeakSanitizer cannot tell the X libraries' allocations apart once SDL has
# unloaded them; the drawing code's own leaks are checked by the headless tests.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" SDL_RENDER_DRIVER=opengl \
  "$build/engine_tests" --gtest_filter='WindowDrawingTest.*' >"$out/log.txt" 2>&1 ||
  { cat "$out/log.txt"; exit 1; }
if grep -q '^\[  SKIPPED \]' "$out/log.txt"; then
  grep -m1 'no OpenGL window' "$out/log.txt" || true
  exit 77
fi
grep -q '^\[  PASSED  \] 2 tests' "$out/log.txt" || { cat "$out/log.txt"; exit 1; }
