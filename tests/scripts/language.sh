#!/usr/bin/env bash
# The language popup on the real program: each of the eleven languages chosen
# in turn over the title screen, then each again over the category screen.
# Every choice is stored, handed to the host and followed 0.1 s later by a new
# title screen (no transition) with the title picture of that language; the
# next launch on the same data folder starts in the language chosen last.
# Screenshots go to $LANGUAGE_SHOTS when it is set.
source "$(dirname "$0")/lib/setup.sh"

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
# tag: (language id, code, grid place)
grid = {0: (54, "zh", 269, 594), 1: (19, "fr", 440, 594), 2: (10, "de", 605, 594), 3: (15, "es", 765, 594),
        4: (41, "ru", 269, 393), 5: (29, "ko", 440, 393), 6: (26, "ja", 605, 393), 7: (34, "nl", 765, 393),
        8: (2, "ar", 269, 201), 9: (21, "hi", 440, 201), 10: (13, "en", 605, 201)}
main_order = list(range(11))
# Chinese, Japanese, Arabic and Hindi first, so that the category screens of
# the next rounds show them; Dutch last, which the next launch must keep.
category_order = [8, 9, 0, 6, 10, 1, 2, 3, 4, 5, 7]
lines = ["wait 3.4"]  # the title screen comes at 1.5 s; its buttons answer from 1.8 s on
rounds = []
for k, tag in enumerate(main_order):
    lid, code, x, y = grid[tag]
    lines += ["tap 50 680", "wait 0.5"]
    if k == 0:
        lines.append("screenshot popup_main.png")
    lines += [f"tap {x} {y}", "wait 0.2", "dump", f"screenshot main_{code}.png", "wait 1.8"]
    rounds.append({"over": "MainScreen_Bird", "id": lid, "code": code})
previous = grid[main_order[-1]][1]
shot = set()
for k, tag in enumerate(category_order):
    lid, code, x, y = grid[tag]
    lines += ["tap 505 130", "wait 2.9"]
    if previous not in shot:
        lines.append(f"screenshot category_{previous}.png")
        shot.add(previous)
    lines += ["tap 150 700", "wait 0.5"]
    if k == 0:
        lines.append("screenshot popup_category.png")
    lines += [f"tap {x} {y}", "wait 0.2", "dump", "wait 1.8"]
    rounds.append({"over": "Other_Games", "id": lid, "code": code})
    previous = code
lines.append("quit")
open(f"{out}/one.txt", "w").write("\n".join(lines) + "\n")
open(f"{out}/two.txt", "w").write("wait 2.0\ndump\nquit\n")
json.dump(rounds, open(f"{out}/rounds.json", "w"))
PY

run() {
  "$app" --headless --audio recording --script "$out/$1.txt" --trace "$out/$1.jsonl" --data-dir "$out/data" \
    --screenshots "$out/shots" --seed "$2" --lang en 2>"$out/$1.err" || { cat "$out/$1.err"; exit 1; }
}
run one 21
run two 22

python3 - "$out" <<'PY'
import json, struct, sys
out = sys.argv[1]
FRAME = 1 / 60 + 0.002
rounds = json.load(open(f"{out}/rounds.json"))

def load(name):
    return [json.loads(l) for l in open(f"{out}/{name}.jsonl")]

def walk(node):
    yield node
    for c in node.get("children", []):
        yield from walk(c)

def title_files(tree):
    return [n["file"] for n in walk(tree["root"]) if n.get("file", "").startswith("main_bird_Title_")]

ev = load("one")
# The taps on a language button: each followed by the writes of its choice.
chosen = [i for i, e in enumerate(ev) if e["ev"] == "settings.set" and e["key"] == "IsLocalAppLanguage"]
assert len(chosen) == len(rounds) == 22, (len(chosen), len(rounds))
trees = [e for e in ev if e["ev"] == "tree"]
assert len(trees) == 22, len(trees)
for r, i, tree in zip(rounds, chosen, trees):
    what = f'{r["code"]} over {r["over"]}'
    t = ev[i]["t"]
    before = [e["name"] for e in ev[:i] if e["ev"] == "scene"]
    assert before[-1] == r["over"], (what, before[-3:])
    # Stored and flushed, then the host is told.
    seq = [e for e in ev[i:i + 8] if e["ev"] in ("settings.set", "settings.flush", "host.call")]
    got = [(e["ev"], e.get("key"), e.get("value"), e.get("method"), e.get("arg")) for e in seq[:5]]
    want = [("settings.set", "IsLocalAppLanguage", True, None, None), ("settings.flush", None, None, None, None),
            ("settings.set", "MyMultiLanguageID", r["id"], None, None), ("settings.flush", None, None, None, None),
            ("host.call", None, None, "call_multilang", str(r["id"]))]
    assert got == want, (what, got)
    assert all(abs(e["t"] - t) < 1e-9 for e in seq[:5]), what
    # 0.1 s later a new title screen, without a transition.
    after = [e for e in ev[i:] if e["ev"] in ("scene", "transition")]
    assert after[0]["ev"] == "scene" and after[0]["name"] == "MainScreen_Bird", (what, after[:2])
    assert abs(after[0]["t"] - (t + 0.1)) <= FRAME, (what, after[0]["t"], t)
    # Its title picture is the one of the chosen language.
    assert title_files(tree) == [f'main_bird_Title_{r["id"]}.png'], (what, title_files(tree))
    # Its hit reports the new title screen.
    hits = [e["url"] for e in ev[i:] if e["ev"] == "http.get"]
    assert "&cd=MRBT%20%3A%20MainScreen&" in hits[0], (what, hits[:1])
# The popup reports itself once per opening.
popup_hits = [e for e in ev if e["ev"] == "http.get" and "cd=MRBT%20%3A%20LanguageSelection" in e["url"]]
assert len(popup_hits) == 22, len(popup_hits)
assert not [e for e in ev if e["ev"] == "log" and "cannot" in e["text"].lower()], "every picture loads"

# The next launch keeps the language chosen last (Dutch), whatever the device says.
ev = load("two")
last = rounds[-1]["id"]
calls = [e["arg"] for e in ev if e["ev"] == "host.call" and e["method"] == "call_multilang"]
assert calls == [str(last), str(last)], calls
tree = [e for e in ev if e["ev"] == "tree"][0]
assert title_files(tree) == [f"main_bird_Title_{last}.png"], title_files(tree)

# The screenshots are whole pictures of the window.
import glob
shots = sorted(glob.glob(f"{out}/shots/*.png"))
asked = [l for l in open(f"{out}/one.txt") if l.startswith("screenshot ")]
assert len(shots) == len(asked) == 2 + 11 + 10, (len(shots), len(asked))
for path in shots:
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    assert struct.unpack(">II", head[16:24]) == (1024, 768), path
PY

if [ -n "${LANGUAGE_SHOTS:-}" ]; then
  mkdir -p "$LANGUAGE_SHOTS"
  cp "$out"/shots/*.png "$LANGUAGE_SHOTS"/
fi
echo ok
