#!/usr/bin/env bash
# Writes new reference pictures for the golden-screenshot test
# (tests/scripts/golden.sh): builds, runs tests/golden/screens.script
# headless, and copies each screenshot that differs from its reference beyond
# the test's tolerance (or has none) into tests/golden/. References of
# screenshots the script no longer takes are removed. Look at the pictures
# git shows as changed before committing them.
#
#   scripts/update-golden.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$root/scripts/build.sh" "$build" -DBUILD_TESTING=ON
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
golden=$root/tests/golden

if bash "$root/tests/scripts/golden.sh" "$build" "$root" >"$out/check.txt"; then
  echo "The pictures match their references: nothing to update."
  exit 0
fi
if ! grep -q "^The pictures changed" "$out/check.txt"; then
  cat "$out/check.txt"
  echo "The golden run itself failed: no pictures updated."
  exit 1
fi
shots=$build/golden
for shot in "$shots"/*.png; do
  name=$(basename "$shot")
  case $name in *.diff.png) continue ;; esac
  if [ ! -e "$golden/$name" ] || ! "$build/png_diff" --tolerance 2 --budget 100 "$golden/$name" "$shot" \
    "$out/$name" >/dev/null; then
    cp "$shot" "$golden/$name"
    echo "updated $name"
  fi
done
for ref in "$golden"/*.png; do
  name=$(basename "$ref")
  if [ ! -e "$shots/$name" ]; then
    git -C "$root" rm -q --cached --ignore-unmatch "tests/golden/$name"
    rm -f "$ref"
    echo "removed $name"
  fi
done
bash "$root/tests/scripts/golden.sh" "$build" "$root" >/dev/null && echo "The golden test passes on the new references."
