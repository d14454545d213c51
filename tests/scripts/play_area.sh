#!/usr/bin/env bash
# The play area on the real program, reached from the title screen through the
# category screen: the hint of the first visit and the spelling after it
# closes, the letter and name sounds at their times, paging to both ends of
# the list, video mode and back, the real sound and its rest, a share that
# writes the board as a picture and waits for the host, and the back key
# (ignored during a share, closing the hint, leaving). A third launch in
# Arabic shows the translated name and the hint's captions.
# Screenshots (and the shared picture) go to $PLAY_AREA_SHOTS when it is set.
source "$(dirname "$0")/lib/setup.sh"

# Every launch: the title screen from 1.5 s, play at 3.5 s, the category
# screen's next button at 6.5 s; the play area starts running at 7.0 s and
# takes input from 8.0 s, when the round fade ends.
way_in='wait 3.5
tap 505 130
wait 3.0
tap 969 373
wait 2.0'

cat > "$out/one.txt" <<SCRIPT
$way_in
screenshot hint.png
# Behind the hint only its close button answers.
tap 512 300
tap 789 632
wait 1.3
screenshot spelling.png
wait 5.7
# On the first animal the previous button is not there; then to the last.
tap 213 571
$(for i in $(seq 13); do printf 'tap 807 571\nwait 1.0\n'; done)
tap 807 571
wait 0.1
dump
# Video mode, the real sound over it, and back.
wait 0.5
tap 213 455
wait 1.0
screenshot video.png
tap 512 198
wait 1.0
tap 512 198
wait 1.1
tap 512 198
tap 807 455
wait 1.0
# The panel, a share, and the host's answer.
tap 60 720
wait 0.6
screenshot panel.png
tap 240 720
wait 0.5
key back
wait 1.0
host saveShareCallback
wait 0.5
key back
wait 1.5
quit
SCRIPT

cat > "$out/two.txt" <<SCRIPT
$way_in
key back
wait 1.0
key back
wait 1.5
quit
SCRIPT

cat > "$out/three.txt" <<SCRIPT
$way_in
screenshot hint_ar.png
tap 789 632
wait 2.0
screenshot play_area_ar.png
quit
SCRIPT

run() {
  mkdir -p "$out/shots-$1"
  "$app" --headless --audio recording --script "$out/$1.txt" --trace "$out/$1.jsonl" --data-dir "$out/data-$3" \
    --screenshots "$out/shots-$1" --seed "$2" --lang "$4" 2>"$out/$1.err" || { cat "$out/$1.err"; exit 1; }
}
run one 21 a en
cp "$out/data-a/Image_Save.png" "$out/shots-one/share.png"
run two 22 a en
run three 23 b ar

python3 - "$out" <<'PY'
import json, struct, sys
out = sys.argv[1]
FRAME = 1 / 60 + 0.002
P = 7.0  # the play area's scene starts running

def load(name):
    return [json.loads(l) for l in open(f"{out}/{name}.jsonl")]

def near(t, want, slack=FRAME):
    return abs(t - want) <= slack

def plays(ev, file, after=0.0):
    return [e for e in ev if e["ev"] == "sound.play" and e["file"] == file and e["t"] >= after - 1e-9]

def times(ev, evname, after=0.0, **fields):
    return [e["t"] for e in ev
            if e["ev"] == evname and e["t"] >= after - 1e-9 and all(e.get(k) == v for k, v in fields.items())]

def stop_time(ev, play):
    for e in ev:
        if e["ev"] == "sound.stop" and e.get("id") == play["id"] and e["t"] >= play["t"]:
            return e["t"]
    return None

def walk(node):
    yield node
    for c in node.get("children", []):
        yield from walk(c)

def logs(ev, prefix):
    return [e["t"] for e in ev if e["ev"] == "log" and e["text"].startswith(prefix)]

# ---- launch 1 -------------------------------------------------------------------
ev = load("one")
starts = [(e["t"], e["to"]) for e in ev if e["ev"] == "transition" and e["phase"] == "start"]
assert starts[1] == (P, "PlayArea_Video"), starts
assert times(ev, "http.get", after=P - 0.01)[0] == P or any("PLayArea" in e["url"] for e in ev if e["ev"] == "http.get")

# The hint: the tap on the board at 8.5 s does nothing, the close button's tap
# sound plays, the popup goes 0.4 s later and "Hint_On" is written false.
C = 8.5
assert [t for t in times(ev, "sound.play", after=P) if t < C] == [], "nothing sounds behind the hint"
assert [near(t, C) for t in times(ev, "sound.play", after=C - 0.01, file="otherbutton.mp3")][:1] == [True]
hint_off = [e for e in ev if e["ev"] == "settings.set" and e["key"] == "Hint_On" and e["value"] is False]
assert len(hint_off) == 1 and near(hint_off[0]["t"], C + 0.4), hint_off

# The spelling 0.5 s after the popup closed: a letter a second, each cut at
# 0.6 s, the name 0.5 s after the last letter for up to 2 s.
S = C + 0.4 + 0.5
for j, letter in enumerate("ANT"):
    p = [e for e in plays(ev, f"{letter}.mp3") if e["t"] < 15]
    assert len(p) == 1 and near(p[0]["t"], S + j + 0.2), (letter, p)
    assert near(stop_time(ev, p[0]) - p[0]["t"], 0.6, 0.002), (letter, stop_time(ev, p[0]))
name = plays(ev, "Bird_Name_1.mp3")
assert len(name) == 1 and near(name[0]["t"], S + 3.5), name
assert near(stop_time(ev, name[0]) - name[0]["t"], 2.0, 0.002)

# Paging: the previous button on the first animal does nothing; thirteen turns,
# each stopping every sound and playing the tap sound, each new name spelled
# from 0.5 s after its turn; the next button on the last animal does nothing.
T0 = 15.5
taps = times(ev, "sound.play", after=T0 - 0.01, file="otherbutton.mp3")
turns = [t for t in taps if t < T0 + 13.5]
assert len(turns) == 13 and all(near(t, T0 + k) for k, t in enumerate(turns)), turns
firsts = "CDEFIMOOQSSTV"
for k, letter in enumerate(firsts):
    p = [e for e in plays(ev, f"{letter}.mp3", after=T0 + k) if e["t"] < T0 + k + 1]
    assert p and near(p[0]["t"], T0 + k + 0.7), (k, letter, p)
stops = times(ev, "sound.stop_all", after=T0 - 0.01)
assert len([t for t in stops if t < T0 + 13.5]) == 13, stops

tree = [e for e in ev if e["ev"] == "tree"][0]
layer = tree["root"]["children"][0]
assert layer["kind"] == "PlayArea_Video"
skels = {n["file"]: n for n in walk(layer) if n["kind"] == "Skeleton"}
assert skels["Vulture.json"]["opacity"] == 255 and skels["ant.json"]["opacity"] == 0, skels["Vulture.json"]
opaque = [f for f, n in skels.items() if n["opacity"] > 0 and f not in ("girl.json", "girl_Shadow.json", "boy.json", "boy_Shadow.json")]
assert sorted(opaque) == ["Vulture.json", "Vulture_Shadow.json"], opaque
buttons = {n["file"]: n for n in walk(layer) if n["kind"] == "MenuItemImage"}
assert buttons["setting_bird_next.png"]["opacity"] == 0 and buttons["setting_bird_pre.png"]["opacity"] == 255

# Video mode on the vulture, the real sound over it with its 2 s rest, and back.
V = T0 + 13.1 + 0.5
# (Each page turn hid and stopped the widget, still without a file.)
video = [(e["t"], e["op"], e["file"]) for e in ev if e["ev"] == "video" and e["t"] >= V - 1e-9]
assert video[:3] == [(V, "file", "vulture.mp4"), (V, "show", "vulture.mp4"), (V, "play", "vulture.mp4")], video
real = times(ev, "sound.play", file="Bird_sfx_14.mp3")
assert len(real) == 2 and near(real[0], V + 1.0) and near(real[1], V + 3.1), real
assert any(near(t, V + 3.1) and o == "hide" for t, o, f in video), video
assert any(near(t, V + 3.1) and o == "stop" for t, o, f in video), video

# The share: the host is asked 0.15 s after the tap, the video widget pauses
# then, the back key during the share is ignored, the host's answer resumes it,
# and the next back key leaves for the category screen.
SH = V + 3.1 + 1.0 + 0.6
calls = [e for e in ev if e["ev"] == "host.call" and e["method"] == "SaveImageAndroidJNI"]
assert len(calls) == 1 and near(calls[0]["t"], SH + 0.15) and calls[0]["arg"] == "Image_Save.png", calls
assert any(near(t, SH + 0.15) and o == "pause" for t, o, f in video), video
done = logs(ev, "Sharing Done")
assert len(done) == 1 and near(done[0], SH + 1.5, 2 * FRAME), done
assert any(near(t, SH + 1.5, 2 * FRAME) and o == "resume" for t, o, f in video), video
back = logs(ev, "keyback")
assert len(back) == 1 and near(back[0], SH + 2.0), back
assert starts[2][1] == "Other_Games" and near(starts[2][0], back[0]), starts
assert [e["name"] for e in ev if e["ev"] == "scene"][-1] == "Other_Games"

with open(f"{out}/shots-one/share.png", "rb") as f:
    head = f.read(26)
assert head[:8] == b"\x89PNG\r\n\x1a\n"
w, h, depth, colour = struct.unpack(">IIBB", head[16:26])
assert (w, h) == (1024, 768) and colour == 6, (w, h, colour)  # RGBA

# ---- launch 2: the back key closes the first visit's hint, then leaves -----------
ev = load("two")
K = 8.5
hint_off = [e for e in ev if e["ev"] == "settings.set" and e["key"] == "Hint_On" and e["value"] is False]
assert len(hint_off) == 1 and near(hint_off[0]["t"], K), hint_off
a = plays(ev, "A.mp3")
assert len(a) == 1 and near(a[0]["t"], K + 0.7), a
starts = [(e["t"], e["to"]) for e in ev if e["ev"] == "transition" and e["phase"] == "start"]
assert starts[-1][1] == "Other_Games" and near(starts[-1][0], K + 1.0), starts

# ---- launch 3: Arabic ----------------------------------------------------------------
ev = load("three")
assert not [e for e in ev if e["ev"] == "sound.play" and len(e["file"]) == 5], "no letters outside English"
name = plays(ev, "Bird_Name_1.mp3")
assert len(name) == 1 and near(name[0]["t"], 8.5 + 0.4 + 0.5 + 0.5), name
print("ok")
PY

if [ -n "${PLAY_AREA_SHOTS:-}" ]; then
  mkdir -p "$PLAY_AREA_SHOTS"
  cp "$out"/shots-*/*.png "$PLAY_AREA_SHOTS"/
fi
