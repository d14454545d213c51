#!/usr/bin/env bash
# The real program with malformed answers to the live check, given by the
# script's `answer availableOnGooglePlay` before launch: none at all, a line
# of megabytes, and bytes that are not text. Each run reaches the category
# screen, logs the answer, keeps what each field says, and ends normally.
source "$(dirname "$0")/lib/setup.sh"

python3 - "$out" <<'PY'
import sys
out = sys.argv[1]
walk = b"wait 3.5\ntap 505 130\nwait 2.5\nscreenshot category.png\ntap 50 700\nwait 2.5\nquit\n"
answers = {
    "empty": b"",
    "huge": b"7:" * (1 << 20) + b"9" * (4 << 20),
    # every byte a script line can hold: no line ends, and no '#' (a comment)
    "binary": bytes(b for b in list(range(1, 256)) + [0] if b not in (10, 13, 35)) * 4,
}
for name, answer in answers.items():
    with open(f"{out}/{name}.txt", "wb") as f:
        f.write(b"answer availableOnGooglePlay " + answer + b"\n" + walk)
    with open(f"{out}/{name}.answer", "wb") as f:
        f.write(answer)
PY

for name in empty huge binary; do
  "$app" --headless --audio recording --script "$out/$name.txt" --trace "$out/$name.jsonl" \
    --data-dir "$out/data-$name" --screenshots "$out/shots-$name" --seed 5 2>"$out/$name.err" ||
    { echo "run '$name' failed"; tail -5 "$out/$name.err"; exit 1; }
done

python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
BLANKS = b" \t\r\v\f"

def leading_int(field):
    s = field.lstrip(b" \t\n\r\f\v")
    sign = 1
    if s[:1] in (b"+", b"-"):
        sign = -1 if s[:1] == b"-" else 1
        s = s[1:]
    digits = b""
    for c in s:
        if not 48 <= c <= 57: break
        digits += bytes([c])
    n = sign * int(digits) if digits else 0
    return max(-2**31, min(2**31 - 1, n))

for name in ("empty", "huge", "binary"):
    answer = open(f"{out}/{name}.answer", "rb").read().strip(BLANKS)
    events = [json.loads(l) for l in open(f"{out}/{name}.jsonl")]
    scenes = [e["name"] for e in events if e["ev"] == "scene"]
    assert scenes == ["SplashScreen", "MainScreen_Bird", "Other_Games", "MainScreen_Bird"], (name, scenes)
    logs = [e["text"] for e in events if e["ev"] == "log"]
    said = [l for l in logs if l.startswith("All  1:  ")]
    assert len(said) == 1, (name, len(said))
    # The log line holds the answer (up to a NUL; bytes that are not UTF-8
    # are replaced), its plain ASCII start as it is.
    ascii = answer.split(b"\0")[0]
    ascii = ascii[:next((i for i, c in enumerate(ascii) if c >= 0x80), len(ascii))].decode()
    assert said[0].startswith("All  1:  " + ascii), (name, said[0][:80])
    fields = answer.split(b":") if answer else []
    stored = json.load(open(f"{out}/data-{name}/settings.json"))
    for row in range(10):
        want = leading_int(fields[row]) if row < len(fields) else 0
        if want == -1: want = 0
        got = stored[f"Link_Result_{row}"]["value"]
        assert got == want, (name, row, got, want)
    with open(f"{out}/shots-{name}/category.png", "rb") as f:
        assert f.read(8) == b"\x89PNG\r\n\x1a\n", name
print("host answers: empty, huge and binary answers all handled")
PY
