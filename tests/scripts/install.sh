#!/usr/bin/env bash
# The app installed with `cmake --install` into a temporary prefix, run
# headless from another working folder on the demo script: the same events in
# the same order and the same screenshots as the build tree's program, its
# settings in the user's data folder (XDG), nothing written into the prefix or
# the working folder. Then the prefix moved elsewhere: the program reads the
# assets installed beside it (a picture removed there is missed), --assets
# still overrides, and the Java host's jar is found (when built).
set -euo pipefail
build=$1
src=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
prefix=$out/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

app=$prefix/bin/mirabelt
test -x "$app"
diff <(cd "$src/assets" && find . -type f | sort) <(cd "$prefix/share/mirabelt/assets" && find . -type f | sort)
test -f "$prefix/share/applications/mirabelt.desktop"
test -f "$prefix/share/icons/hicolor/256x256/apps/mirabelt.png"
find "$prefix" | sort >"$out/prefix-before.txt"

mkdir "$out/cwd-build" "$out/cwd"
(cd "$out/cwd-build" && "$build/mirabelt" --headless --script "$src/scripts/demo.script" --trace "$out/build.jsonl" \
  --data-dir "$out/build-data" --seed 1 --screenshots "$out/shots-build" 2>/dev/null)
(cd "$out/cwd" && XDG_DATA_HOME="$out/xdg" "$app" --headless --script "$src/scripts/demo.script" \
  --trace "$out/installed.jsonl" --seed 1 --screenshots "$out/shots-installed" 2>/dev/null)

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def load(name, places):
    text = open(f"{out}/{name}.jsonl").read()
    for path, word in places:
        text = text.replace(path, word)
    return [json.loads(l) for l in text.splitlines()]
built = load("build", [(f"{out}/shots-build", "SHOTS"), (f"{out}/build-data", "DATA")])
installed = load("installed", [(f"{out}/shots-installed", "SHOTS"), (f"{out}/xdg/mirabelt", "DATA")])
scenes = [e["name"] for e in built if e["ev"] == "scene"]
assert "PlayArea_Video" in scenes and len(built) > 100, scenes
for i, (a, b) in enumerate(zip(built, installed)):
    assert a == b, f"event {i}: build tree {a}, installed {b}"
assert len(built) == len(installed), (len(built), len(installed))
assert not [e for e in installed if e["ev"] == "log" and "cannot" in e["text"]], "an asset was missed"
print("ok:", len(built), "events alike")
PY
for shot in "$out"/shots-build/*.png; do
  cmp "$shot" "$out/shots-installed/$(basename "$shot")"
done
test -f "$out/xdg/mirabelt/settings.json"
test -z "$(ls -A "$out/cwd")"
find "$prefix" | sort | diff "$out/prefix-before.txt" -

# Moved: found from where the program now is.
mv "$prefix" "$out/moved"
app=$out/moved/bin/mirabelt
picture="Splash_ipad_landscape@Normal.png"
rm "$out/moved/share/mirabelt/assets/$picture"
echo 'wait 0.5' >"$out/short.txt"
"$app" --headless --script "$out/short.txt" --trace "$out/moved.jsonl" --data-dir "$out/d1" 2>/dev/null
grep -q "cannot load .*$picture" "$out/moved.jsonl"
"$app" --headless --script "$out/short.txt" --trace "$out/override.jsonl" --data-dir "$out/d2" --assets "$src/assets" 2>/dev/null
grep -q "\"scene\",\"name\":\"SplashScreen\"" "$out/override.jsonl"
if grep -q "cannot" "$out/override.jsonl"; then
  echo "--assets did not override the installed assets" >&2
  exit 1
fi
if [ -f "$build/mirabelt_host.jar" ]; then
  jar=$out/moved/share/mirabelt/mirabelt_host.jar
  "$app" --headless --host jvm --script "$out/short.txt" --trace "$out/jvm.jsonl" --data-dir "$out/d3" 2>/dev/null
  grep -q '"method":"call_multilang"' "$out/jvm.jsonl"
  # Its own jar, not the build tree's.
  mv "$jar" "$out/away.jar"
  if "$app" --headless --host jvm --script "$out/short.txt" --data-dir "$out/d4" 2>"$out/jvm.err"; then
    echo "--host jvm ran without the installed jar" >&2
    exit 1
  fi
  grep -q "class path $jar" "$out/jvm.err"
fi
echo "ok"
