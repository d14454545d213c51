#!/usr/bin/env bash
# Every screen and popup of tests/golden/screens.script at 2048x1536, twice:
# each run reaches its end and takes every screenshot at that size, and the
# two runs give the same pictures byte for byte (a draw that reads outside a
# picture's pixels shows as a fault or as a pixel that changes).
set -euo pipefail
build=$1
src=$2
out=$build/large_view
rm -rf "$out"
for run in 1 2; do
  mkdir -p "$out/$run"
  "$build/mirabelt" --headless --script "$src/tests/golden/screens.script" --seed 1 --lang en --view 2048x1536 \
    --data-dir "$out/$run/data" --screenshots "$out/$run" 2>"$out/$run/stderr.txt" \
    || { tail -20 "$out/$run/stderr.txt"; exit 1; }
done
count=0
for ref in "$src"/tests/golden/*.png; do
  name=$(basename "$ref")
  shot=$out/1/$name
  [ -s "$shot" ] || { echo "$name: not taken"; exit 1; }
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$shot")
  [ "$size" = 2048x1536 ] || { echo "$name: $size"; exit 1; }
  cmp -s "$shot" "$out/2/$name" || { echo "$name: differs from one run to the next"; exit 1; }
  count=$((count + 1))
done
[ $count -gt 0 ]
echo ok
