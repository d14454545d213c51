#!/usr/bin/env bash
# The title screen and the category screen on the real program: the title
# screen's timeline, its switches and taps, the play button's way to the
# category screen, the store check and the icons, the loading overlay into the
# play area, and, in a second launch, the ways back by the home button and by
# the back key (with the language popup closed first).
# Screenshots go to $MAIN_AND_CATEGORY_SHOTS when it is set.
source "$(dirname "$0")/lib/setup.sh"

# Launch 1. The splash gives way to the title screen at 1.5 s.
cat > "$out/one.txt" <<'SCRIPT'
wait 1.8
tap 516 450
key back
wait 1.2
dump
tap 516 450
wait 0.4
tap 690 60
wait 0.5
tap 690 60
wait 0.5
tap 150 680
wait 0.5
tap 516 450
wait 0.5
tap 150 680
tap 516 450
tap 880 670
wait 0.1
dump
wait 1.0
tap 105 160
wait 0.3
dump
tap 105 160
tap 900 250
dump
wait 1.0
tap 105 160
tap 900 250
dump
screenshot main.png
answer availableOnGooglePlay 1:0:-1:1:0:0:0:0:0:0
wait 0.5
tap 505 130
wait 0.3
screenshot play.png
key back
wait 1.9
screenshot category.png
tap 258 540
wait 0.5
tap 429 540
wait 0.6
tap 429 540
wait 1.1
tap 969 373
wait 0.45
screenshot loading.png
wait 1.35
quit
SCRIPT

# Launch 2 on the same data folder.
cat > "$out/two.txt" <<'SCRIPT'
wait 3.5
tap 505 130
wait 2.1
tap 50 700
wait 2.5
tap 505 130
wait 2.1
tap 150 700
wait 0.6
screenshot popup.png
wait 0.2
key back
wait 0.3
key back
wait 1.5
quit
SCRIPT

run() {
  "$app" --headless --audio recording --script "$out/$1.txt" --trace "$out/$1.jsonl" --data-dir "$out/data" \
    --screenshots "$out/shots" --seed "$2" 2>"$out/$1.err" || { cat "$out/$1.err"; exit 1; }
}
run one 11
run two 12

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
FRAME = 1 / 60 + 0.002

def load(name):
    return [json.loads(l) for l in open(f"{out}/{name}.jsonl")]

def near(t, want, slack=FRAME):
    return abs(t - want) <= slack

def times(events, ev, **fields):
    return [e["t"] for e in events if e["ev"] == ev and all(e.get(k) == v for k, v in fields.items())]

def logs(events, prefix):
    return [e for e in events if e["ev"] == "log" and e["text"].startswith(prefix)]

def walk(node):
    yield node
    for c in node.get("children", []):
        yield from walk(c)

def screen_of(tree):
    return tree["root"]["children"][0]

def find(screen, **fields):
    return [n for n in walk(screen) if all(n.get(k) == v for k, v in fields.items())]

def one_node(screen, **fields):
    found = find(screen, **fields)
    assert len(found) == 1, (fields, len(found))
    return found[0]

def effects_volume_at(events, t):
    v = 1.0
    for e in events:
        if e["t"] > t + 1e-9:
            break
        if e["ev"] == "effects.volume":
            v = e["v"]
    return v

# ---- launch 1 ----------------------------------------------------------------------
ev = load("one")
M = 1.5
scenes = [(e["t"], e["name"]) for e in ev if e["ev"] == "scene"]
assert scenes[0] == (0.0, "SplashScreen") and scenes[1] == (M, "MainScreen_Bird"), scenes

# Timeline: music silent at once, the title sound at 0.5 s, volume up at 0.8 s,
# the host told at 1.7 s and 1.8 s.
assert times(ev, "music.play", file="MAIN SCREEN.mp3", loop=True) == [M]
vols = [(e["t"], e["v"]) for e in ev if e["ev"] == "music.volume"]
assert vols[0] == (M, 0.0) and near(vols[1][0], M + 0.8) and vols[1][1] == 1.0, vols
title_sounds = times(ev, "sound.play", file="MIRABELT .mp3")
assert near(title_sounds[0], M + 0.5), title_sounds
assert near(times(ev, "host.call", method="mainScreenTrue")[0], M + 1.7)
assert near(times(ev, "host.call", method="showMore")[0], M + 1.8)

# The touch and key in the first second are not seen; the refused title tap at
# 1.5 s is claimed (its end is logged) but makes no sound.
ends = logs(ev, "End : ")
assert all(e["t"] > M + 1.0 for e in ends), ends
assert not [e for e in logs(ev, "keyback") if e["t"] < M + 1.0]
trees = [e for e in ev if e["ev"] == "tree"]
d1 = screen_of(trees[0])
assert one_node(d1, file="main_bird_Title_13.png")["opacity"] == 254

# Music switch: off, then on, only the volume changes; voice switch: the click
# switching it off is heard, the one switching it on is not.
assert [v for _, v in vols[2:4]] == [0.0, 1.0] and near(vols[2][0], 3.4) and near(vols[3][0], 3.9), vols
assert not [t for t in times(ev, "music.stop") + times(ev, "music.play") if M < t < 9.1]
clicks = [e for e in ev if e["ev"] == "sound.play" and e["file"] == "otherbutton.mp3" and e["t"] < 9]
assert len(clicks) == 4, clicks
heard = [effects_volume_at(ev, c["t"] - 1e-6) > 0 for c in clicks]
assert heard == [True, True, True, False], heard
# The title's reaction at 4.9 s plays its name while the voice is off.
assert len(title_sounds) == 2 and near(title_sounds[1], 4.9), title_sounds
assert effects_volume_at(ev, 4.9) == 0.0

d2 = screen_of(trees[1])
sun = [n for n in find(d2, kind="Sprite") if n.get("file", "").startswith("Level_sun")]
assert len(sun) == 1 and sun[0]["opacity"] == 250 and sun[0]["file"] == "Level_sun (3).png", sun
assert one_node(d2, file="main_bird_Title_13.png")["opacity"] == 254

# The figures arrive at 5.1 s: refused at 5.0 s, answered at 5.3 s, then busy.
d3, d4, d5 = (screen_of(t) for t in trees[2:5])
parrot = lambda d: one_node(d, kind="Skeleton", file="Parrot.json")
camel = lambda d: one_node(d, kind="Skeleton", file="Camel_Cutting_PSD.json")
assert parrot(d3)["opacity"] == 255 and camel(d3)["opacity"] == 255
for fig in (parrot, camel):
    assert fig(d4)["opacity"] == 250, fig(d4)
    assert fig(d4)["tracks"][1] in ("Tap_1", "Tap_2"), fig(d4)["tracks"]
    assert fig(d5)["opacity"] == 250
    assert fig(d5)["actions"] == fig(d4)["actions"], "a refused tap adds nothing"
assert fig(d3)["tracks"][1] not in ("Tap_1", "Tap_2")
for fig, sound in ((parrot, "BIRD TAP 3.mp3"), (camel, "Camel_Tap_1.mp3")):
    n = len(times(ev, "sound.play", file=sound))
    assert n == (1 if fig(d4)["tracks"][1] == "Tap_1" else 0), (sound, n)

# Play: its sound at 8.3 s, then the round fade to the category screen 0.9 s later.
P = 8.3
assert near(times(ev, "sound.play", file="PARTICLE 1.mp3")[0], P)
assert [e["text"] for e in logs(ev, "keyback") if e["t"] > P] == ["keyback 1"]
starts = [(e["t"], e["to"]) for e in ev if e["ev"] == "transition" and e["phase"] == "start"]
assert near(starts[0][0], P + 0.9) and starts[0][1] == "Other_Games", starts
C = starts[0][0]
assert near(times(ev, "scene", name="Other_Games")[0], C + 1.0)

# The store check: all ten ids asked, the answers kept.
asks = [e for e in ev if e["ev"] == "host.call" and e["method"] == "availableOnGooglePlay"]
assert len(asks) == 1 and len(asks[0]["arg"].split(":")) == 10 and asks[0]["arg"].split(":")[1] == "com.quorvin.mirabelt", asks
ids = asks[0]["arg"].split(":")
results = {e["key"]: e["value"] for e in ev if e["ev"] == "settings.set" and e["key"].startswith("Link_Result_")}
assert [results[f"Link_Result_{i}"] for i in range(10)] == [1, 0, 0, 1, 0, 0, 0, 0, 0, 0], results
assert [e["text"] for e in logs(ev, "All ")] == ["All :  " + asks[0]["arg"], "All  1:  1:0:-1:1:0:0:0:0:0:0"]

# Icons: the live first one opens its store page, the second (within the lock)
# is refused, then shows "Coming Soon".
redirects = [e for e in ev if e["ev"] == "host.call" and e["method"] == "RedirectToStore"]
assert [r["arg"] for r in redirects] == [ids[0]], redirects
boxes = [e for e in ev if e["ev"] == "messagebox"]
assert len(boxes) == 1 and boxes[0]["title"] == "Coming Soon" and near(boxes[0]["t"], 11.6), boxes

# Next: the overlay, then the round fade to the play area 0.5 s after the tap.
N = 12.7
play_start = [t for t, to in starts if to == "PlayArea_Video"]
assert len(play_start) == 1 and near(play_start[0], N + 0.5), starts
assert [e["name"] for e in ev if e["ev"] == "scene"][-1] == "PlayArea_Video"

# ---- launch 2 ----------------------------------------------------------------------
ev = load("two")
starts = [(e["t"], e["to"]) for e in ev if e["ev"] == "transition" and e["phase"] == "start"]
assert [to for _, to in starts] == ["Other_Games", "MainScreen_Bird", "Other_Games", "MainScreen_Bird"], starts
# Only the rows still at 0 are asked about, once per launch.
asks = [e for e in ev if e["ev"] == "host.call" and e["method"] == "availableOnGooglePlay"]
assert len(asks) == 1 and len(asks[0]["arg"].split(":")) == 8 and near(asks[0]["t"], starts[0][0]), asks
# Home: 0.5 s after the tap; the new title screen starts its music and title sound again.
assert near(starts[1][0], 5.6 + 0.5), starts
H = starts[1][0]
assert H in times(ev, "music.play", file="MAIN SCREEN.mp3")
assert any(near(t, H + 0.5) for t in times(ev, "sound.play", file="MIRABELT .mp3"))
# The first back key closes the popup, the second leaves at once.
key_close = 11.0
show_more = [t for t in times(ev, "host.call", method="showMore") if near(t, key_close)]
assert show_more, "closing the popup shows the host's button again"
assert near(starts[3][0], 11.3), starts
assert any(near(t, 11.3) for t in times(ev, "sound.stop_all"))
assert [e["name"] for e in ev if e["ev"] == "scene"][-1] == "MainScreen_Bird"
PY

# Pictures for the docs when asked.
if [ -n "${MAIN_AND_CATEGORY_SHOTS:-}" ]; then
  mkdir -p "$MAIN_AND_CATEGORY_SHOTS"
  cp "$out"/shots/*.png "$MAIN_AND_CATEGORY_SHOTS"/
fi
echo ok
