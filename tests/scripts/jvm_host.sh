#!/usr/bin/env bash
# A play-through of every screen that makes every call into the host, once on
# the scripted host and once on the host's Java classes in the program's own
# Java runtime (--host jvm): the same calls reach the host in the same order
# at the same times, the host's callbacks (by the script, some from host
# threads) change the app the same way, and Java's answers hold. Skipped
# (exit 77) in a build without a JDK.
source "$(dirname "$0")/lib/setup.sh"
# The Java runtime is opened only for --host jvm: the program itself starts
# without it, where no JDK is installed. (AddressSanitizer builds load it at
# start; see CMakeLists.txt.)
asan=0
readelf -d "$app" | grep -q 'NEEDED.*libasan' && asan=1
if [ $asan = 0 ] && readelf -d "$app" | grep -E 'NEEDED.*libjvm|R(UN)?PATH.*jvm'; then
  echo "$app needs the Java runtime to start"
  exit 1
fi
if [ ! -f "$build/mirabelt_host.jar" ]; then
  echo "no Java runtime in this build: skipped"
  exit 77
fi

cat > "$out/run.txt" <<'SCRIPT'
answer availableOnGooglePlay 1:0:-1:1:0:0:0:0:0:0
wait 3.5
# The language popup over the title screen: French.
tap 50 680
wait 0.5
tap 440 594
wait 2.0
# The category screen: a live app's store page, then one not in the store
# (the first tap comes while the icons are still busy).
tap 505 130
wait 3.0
tap 258 540
wait 0.5
tap 429 540
wait 0.6
tap 429 540
wait 1.1
# The language popup over the category screen: English, and a new title screen.
tap 150 700
wait 0.5
tap 605 201
wait 2.0
tap 505 130
wait 3.0
# The play area: the hint closed, the settings panel, a share.
tap 969 373
wait 2.0
tap 789 632
wait 7.0
tap 60 720
wait 0.6
tap 240 720
wait 0.5
host-thread saveShareCallback
wait 1.0
host-thread isAdColonyAdAvailable
host AdColonyVideoShown
# The host squeezes the view and lets it go again.
host ScaleMyView 89
wait 1.0
host-thread ScaleMyView 99
wait 1.0
# Back to the category screen, the title screen, and the title screen's back key.
key back
wait 2.0
key back
wait 2.5
key back
wait 1.0
quit
SCRIPT

run() {
  mkdir -p "$out/data-$1"
  "$app" --headless --audio recording --script "$out/run.txt" --trace "$out/$1.jsonl" --data-dir "$out/data-$1" \
    --seed 5 --host "$1" >"$out/$1.out" 2>"$out/$1.err" || { cat "$out/$1.err"; exit 1; }
}
run scripted
run jvm
# Nothing but --host jvm loads the runtime.
printf 'wait 0.5\nquit\n' > "$out/short.txt"
LD_DEBUG=files "$app" --headless --script "$out/short.txt" --data-dir "$out/data-short" 2>"$out/short.err" >/dev/null
if [ $asan = 0 ] && grep -q 'libjvm' "$out/short.err"; then
  grep 'libjvm' "$out/short.err" | head -3
  echo "a run on the scripted host loaded the Java runtime"
  exit 1
fi
# A JAVA_HOME without a runtime in it: the next place holds one.
JAVA_HOME="$out/no-jdk" "$app" --headless --script "$out/short.txt" --data-dir "$out/data-short" --host jvm \
  >/dev/null 2>"$out/short.err" || { cat "$out/short.err"; exit 1; }

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]

def load(name):
    return [json.loads(l) for l in open(f"{out}/{name}.jsonl")]

scripted, jvm = load("scripted"), load("jvm")
calls = lambda ev: [e for e in ev if e["ev"] == "host.call"]
assert calls(jvm) == calls(scripted), "\n".join(map(str, calls(jvm))) + "\n--\n" + "\n".join(map(str, calls(scripted)))

# Every call of the host's table was made.
made = {e["method"] for e in calls(jvm)}
every = {"showMore", "hideMore", "mainScreenTrue", "mainScreenFalse", "getInstance", "call_multilang",
         "showInterstitialAd", "SaveImageAndroidJNI", "availableOnGooglePlay", "RedirectToStore"}
assert made == every, every ^ made

# The whole run went the same way on both hosts, the callbacks' effects included.
assert jvm == scripted, next((a, b) for a, b in zip(jvm, scripted) if a != b)
logs = [e["text"] for e in jvm if e["ev"] == "log"]
for line in ("89 View Scale", "99 View Scale", "Sharing Done"):
    assert line in logs, line
boxes = [e["title"] for e in jvm if e["ev"] == "messagebox"]
# "Coming Soon" in French, then the advertising callbacks' boxes.
assert boxes == ["Bientôt disponible", "AdColony ad Available", "AdColony Video Compelte"], boxes
settings = json.load(open(f"{out}/data-jvm/settings.json"))
assert settings["isAdColonyAdAvailable"]["value"] is False, settings

# Each call arrived in Java, which printed it with its argument and answer.
printed = [l for l in open(f"{out}/jvm.out").read().splitlines() if l.startswith("host: ")]
assert len(printed) == len(calls(jvm)), (len(printed), len(calls(jvm)))
for line, e in zip(printed, calls(jvm)):
    want = f'host: {e["class"]}.{e["method"]}(' + (f'"{e["arg"]}"' if e["sig"].startswith("(L") else "") + ")"
    assert line.startswith(want), (line, want)
live = [l for l in printed if ".availableOnGooglePlay(" in l]
assert live and live[0].endswith('-> "1:0:-1:1:0:0:0:0:0:0"'), live
print("ok:", len(calls(jvm)), "host calls,", len(jvm), "events alike")
PY
