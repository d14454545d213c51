#!/usr/bin/env bash
# The backends the program is built with, by --audio and --host: a name it
# does not know stops it with the names it does, in a line of the trace and
# exit code 1, before the app starts; a known one runs.
source "$(dirname "$0")/lib/setup.sh"

printf 'wait 0.5\n' > "$out/run.txt"
refused() {
  local want=$1
  shift
  local rc=0
  "$app" --headless --script "$out/run.txt" --trace "$out/trace.jsonl" --data-dir "$out/data" "$@" \
    2>"$out/err.txt" || rc=$?
  [ "$rc" = 1 ] || { echo "$* ended with $rc, not 1"; exit 1; }
  grep -qF "\"$want\"" "$out/trace.jsonl" || { echo "no line \"$want\" for $*"; cat "$out/trace.jsonl"; exit 1; }
  grep -q 'the application could not be created' "$out/err.txt"
  ! grep -q '"ev":"scene"' "$out/trace.jsonl"
}
refused "--audio wants mixer or recording, not 'piano'" --audio piano
refused "--host wants scripted, desktop or jvm, not 'phone'" --host phone
if [ ! -f "$build/mirabelt_host.jar" ]; then
  refused "--host jvm: this build has no Java runtime (no JDK was found when it was configured)" --host jvm
fi

for audio in mixer recording; do
  "$app" --headless --script "$out/run.txt" --trace "$out/ok.jsonl" --data-dir "$out/data" --audio "$audio" \
    --host scripted 2>/dev/null
  grep -q '"ev":"scene"' "$out/ok.jsonl"
done
echo "backends: ok"
