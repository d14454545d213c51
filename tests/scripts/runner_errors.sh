#!/usr/bin/env bash
# The program's answers to bad command lines and to runs that cannot do what
# they were asked: usage errors exit 2 with one line, files that are no
# regular files are refused at once (never waited on or read endlessly), and
# a trace, a screenshot or an assets folder that cannot be had ends the run
# with a message and a non-zero exit.
set -euo pipefail
build=$1
app=$build/mirabelt
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the app headless with a bound on its time; sets rc and err.
run() {
  set +e
  timeout 60 "$app" --headless --audio recording --data-dir "$out/data" --seed 1 "$@" 2>"$out/err" >"$out/stdout"
  rc=$?
  set -e
  err=$(cat "$out/err")
}

# --help names every option with what it does.
"$app" --help >"$out/help"
for option in headless script trace trace-frames view lang data-dir assets seed screenshots record audio host analytics-url \
  tracking-id help; do
  grep -q -- "^  --$option" "$out/help" || fail "--help does not describe --$option"
done

# A bad value: exit 2 and one line naming the option and its values.
check_usage() {
  local expected=$1; shift
  run "$@"
  [ "$rc" = 2 ] || fail "$* exited $rc, not 2"
  [ "$(wc -l <"$out/err")" = 1 ] || fail "$*: not one line: $err"
  grep -qF -- "$expected" "$out/err" || fail "$*: '$err' does not say '$expected'"
}
check_usage "--audio takes mixer or recording, not 'nonsense'" --audio nonsense
check_usage "--host takes scripted, desktop or jvm, not 'foo'" --host foo
check_usage "--view takes WIDTHxHEIGHT" --view 10x10
check_usage "--lang takes a two-letter language code" --lang english
check_usage "--seed takes a non-negative integer" --seed x
check_usage "unknown option '--colour'" --colour red

# Scripts that are no regular files, and an assets folder that is not there.
mkdir "$out/folder"
mkfifo "$out/fifo"
check_usage "the script file '$out/folder' is a folder, not a file" --script "$out/folder"
check_usage "the script file '/dev/zero' is not a regular file" --script /dev/zero
check_usage "the script file '$out/fifo' is not a regular file" --script "$out/fifo"
check_usage "the assets folder '$out/no-such-folder' does not exist" --assets "$out/no-such-folder"

printf 'wait 2\nscreenshot shot.png\nwait 0.5\n' >"$out/run.txt"

# A FIFO as the settings file (nothing ever writes to it) does not hold up
# the launch: it is set aside and the run goes on.
mkdir -p "$out/data"
mkfifo "$out/data/settings.json"
run --script "$out/run.txt" --screenshots "$out/shots"
[ "$rc" = 0 ] || fail "a FIFO as the settings file: exit $rc: $err"
grep -q "settings: .*settings.json is not a regular file; moved it to .*settings.json.corrupt" "$out/err" \
  || fail "a FIFO as the settings file is not named: $err"
[ -f "$out/shots/shot.png" ] || fail "the run with a FIFO as the settings file did not finish"

# A trace on a full disk: exit 1 and the reason.
run --script "$out/run.txt" --screenshots "$out/shots" --trace /dev/full
[ "$rc" = 1 ] || fail "a trace on /dev/full: exit $rc"
grep -q "cannot write the trace file '/dev/full' (No space left on device)" "$out/err" \
  || fail "a trace on /dev/full: $err"

# A screenshot that cannot be written (a folder holds its name): exit 1.
mkdir -p "$out/blocked/shot.png"
run --script "$out/run.txt" --screenshots "$out/blocked"
[ "$rc" = 1 ] || fail "an unwritable screenshot: exit $rc"
grep -q "could not write the screenshot '$out/blocked/shot.png'" "$out/err" || fail "unwritable screenshot: $err"
grep -q "1 screenshot could not be written" "$out/err" || fail "unwritable screenshot, no summary: $err"

# The desktop host's live file as a folder: one line, and every app counts as live.
rm -rf "$out/data" && mkdir -p "$out/data/desktop_host.json"
printf 'wait 9\ntap 505 130\nwait 3\n' >"$out/category.txt"
run --script "$out/category.txt" --host desktop
[ "$rc" = 0 ] || fail "a folder as the live file: exit $rc: $err"
grep -q "desktop host: .*desktop_host.json is a folder, not a file; every app counts as live" "$out/err" \
  || fail "a folder as the live file is not named: $err"
echo ok
