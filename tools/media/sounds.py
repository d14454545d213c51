#!/usr/bin/env python3
"""Makes every sound effect and voice of the app from sounds.json:
speech through espeak-ng, effects synthesised with sox, MP3 through lame.

usage: sounds.py [--out ASSETS] [NAME ...]   (names limit the run to those files)
"""

import argparse
import json
import os
import shutil
import sys
import tempfile

from common import (DEFAULT_ASSETS, HERE, RATE, SPEECH_KBPS, encode_mp3, need_tools, out_dir,
                    progress, sox, sox_duration, run)

WORK_RATE = 44100
# Trims silence at both ends of speech (threshold 1 %, 20 ms).
TRIM = ["silence", "1", "0.02", "1%", "reverse", "silence", "1", "0.02", "1%", "reverse"]


class Renderer:
    def __init__(self, voices, tmp):
        self.voices = voices
        self.tmp = tmp
        self.count = 0

    def fresh(self):
        self.count += 1
        return os.path.join(self.tmp, f"p{self.count:04d}.wav")

    def speak(self, text, voice_name, speed=None):
        v = self.voices[voice_name]
        raw = self.fresh()
        run(["espeak-ng", "-v", v["voice"], "-p", str(v["pitch"]),
             "-s", str(speed or v["speed"]), "-w", raw, text])
        out = self.fresh()
        sox(raw, "-r", WORK_RATE, "-c", 1, "-b", 16, out, *v.get("fx", "").split(), *TRIM)
        return out

    def part(self, p):
        if "tone" in p:
            out = self.fresh()
            sox("-n", "-r", WORK_RATE, "-c", 1, "-b", 16, out, "synth", *p["tone"].split(),
                *p.get("fx", "").split(), *self.gain(p))
            return out
        if "say" in p:
            return self.finish(self.speak(p["say"], p["voice"], p.get("speed")), p)
        if "rest" in p:
            out = self.fresh()
            sox("-n", "-r", WORK_RATE, "-c", 1, "-b", 16, out, "trim", 0, p["rest"])
            return out
        if "seq" in p:
            return self.finish(self.concat([self.part(q) for q in p["seq"]]), p)
        if "mix" in p:
            parts = []
            for q in p["mix"]:
                w = self.part(q)
                if q.get("at"):
                    padded = self.fresh()
                    sox(w, padded, "pad", q["at"])
                    w = padded
                parts.append(w)
            out = self.fresh()
            if len(parts) == 1:
                shutil.copy(parts[0], out)
            else:
                sox("-m", *parts, out)
            return self.finish(out, p)
        if "repeat" in p:
            one = self.part(p["part"])
            gap = self.part({"rest": p["gap"]}) if p.get("gap") else None
            seq = []
            for i in range(p["repeat"]):
                if i and gap:
                    seq.append(gap)
                seq.append(one)
            return self.finish(self.concat(seq), p)
        raise SystemExit(f"unknown sound part: {p}")

    @staticmethod
    def gain(p):
        return ["gain", p["gain"]] if "gain" in p else []

    def finish(self, wav, p):
        # A part's own effects (a tone applies them while it is made).
        if not p.get("fx") and "gain" not in p:
            return wav
        out = self.fresh()
        sox(wav, out, *p.get("fx", "").split(), *self.gain(p))
        return out

    def concat(self, wavs):
        out = self.fresh()
        if len(wavs) == 1:
            shutil.copy(wavs[0], out)
        else:
            sox(*wavs, out)
        return out


def master(wav, mp3, tmp):
    """Mono at the shipping rate, peak at -1 dBFS, with 5 ms edges against clicks."""
    final = os.path.join(tmp, "final.wav")
    sox(wav, "-r", RATE, "-c", 1, "-b", 16, final, "fade", "h", 0.005, "-0", 0.005, "gain", "-n", -1.5)
    encode_mp3(final, mp3, SPEECH_KBPS)
    return sox_duration(final)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=DEFAULT_ASSETS)
    ap.add_argument("names", nargs="*")
    args = ap.parse_args()
    need_tools(["sox", "lame", "espeak-ng"])
    out = out_dir(args.out)

    with open(os.path.join(HERE, "sounds.json"), encoding="utf-8") as f:
        book = json.load(f)

    jobs = []
    for s in book["spoken"]:
        jobs.append((s["file"], {"say": s["text"], "voice": s["voice"], "speed": s.get("speed")}))
    for name, part in book["made"].items():
        jobs.append((name, part))
    if args.names:
        wanted = set(args.names)
        jobs = [j for j in jobs if j[0] in wanted]
        if len(jobs) != len(wanted):
            sys.exit("unknown names: " + ", ".join(sorted(wanted - {j[0] for j in jobs})))

    for i, (name, part) in enumerate(jobs, 1):
        with tempfile.TemporaryDirectory(prefix="sound-") as tmp:
            r = Renderer(book["voices"], tmp)
            seconds = master(r.part(part), os.path.join(out, name), tmp)
        progress("sound", f"{i}/{len(jobs)} {name} ({seconds:.2f} s)")


if __name__ == "__main__":
    main()
