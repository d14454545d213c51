#!/usr/bin/env bash
# The backends the program is built with, by --audio and --host: --help
# lists each by name (the Java host also in a build without a JDK, where
# naming it stops the run with the reason, exit code 1, before the app
# starts), and every audio backend runs the app.
source "$(dirname "$0")/lib/setup.sh"

"$app" --help >"$out/help.txt"
grep -q -- '--audio mixer|recording' "$out/help.txt"
grep -q -- '--host scripted|desktop|jvm' "$out/help.txt"

printf 'wait 0.5\n' > "$out/run.txt"
if [ ! -f "$build/mirabelt_host.jar" ]; then
  rc=0
  "$app" --headless --script "$out/run.txt" --trace "$out/trace.jsonl" --data-dir "$out/data" --host jvm \
    2>"$out/err.txt" || rc=$?
  [ "$rc" = 1 ] || { echo "--host jvm ended with $rc, not 1"; exit 1; }
  grep -qF '"--host jvm: this build has no Java runtime (no JDK was found when it was configured)"' "$out/trace.jsonl"
  grep -q 'the application could not be created' "$out/err.txt"
  ! grep -q '"ev":"scene"' "$out/trace.jsonl"
fi

for audio in mixer recording; do
  "$app" --headless --script "$out/run.txt" --trace "$out/ok.jsonl" --data-dir "$out/data" --audio "$audio" \
    --host scripted 2>/dev/null
  grep -q '"ev":"scene"' "$out/ok.jsonl"
done
echo "backends: ok"
