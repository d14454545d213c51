#!/usr/bin/env python3
"""Makes the background music loops from the scores in music/*.txt.

Each note is one sox synthesis; notes are mixed here, and a note that rings
past the end of the loop wraps round to its start, so the file loops without
a seam. See music/main_screen.txt for the notation.

usage: music.py [--out ASSETS] [SCORE ...]
"""

import argparse
import array
import glob
import os
import re
import sys
import tempfile
import wave

from common import DEFAULT_ASSETS, HERE, MUSIC_KBPS, RATE, encode_mp3, need_tools, out_dir, progress, sox

# "#" starts a comment only at the start of a line or after a space (F#4 is a note).
COMMENT = re.compile(r"(^|\s)#.*")
NOTE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
SEMITONE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
DRUMS = {
    "kick": "synth 0.20 sine 160-45 fade l 0 0.20 0.19",
    "hat": "synth 0.06 whitenoise highpass 7000 fade l 0 0.06 0.055",
    "shake": "synth 0.09 pinknoise highpass 5000 fade q 0.02 0.09 0.07",
}
# Per instrument: how long a note rings after its written length, and its sox chain.
# {L} is the whole sounding length, {F} the frequency.
INSTRUMENTS = {
    "pluck": (0.25, "-c 1 synth {L} pluck {F} lowpass 5000 fade l 0.002 {L} {L}"),
    "marimba": (0.30, "-c 2 synth {L} sine {F} sine {F4} remix 1v0.85,2v0.15 fade l 0.003 {L} {L}"),
    "bass": (0.10, "-c 1 synth {L} triangle {F} lowpass 900 fade h 0.005 {L} 0.15"),
    "bell": (0.40, "-c 2 synth {L} sine {F} sine {F276} remix 1v0.75,2v0.25 fade l 0.004 {L} {L}"),
}


def frequency(name):
    m = NOTE.match(name)
    if not m:
        raise ValueError(f"bad note {name!r}")
    letter, accidental, octave = m.groups()
    semis = SEMITONE[letter] + {"#": 1, "b": -1, "": 0}[accidental]
    midi = 12 * (int(octave) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


class Score:
    def __init__(self, path):
        self.path = path
        self.output = None
        self.tempo = None
        self.meter = None
        self.voices = []  # (name, instrument, gain dB, [bars of [(pitches, beats)]])
        self.parse()

    def fail(self, line_no, text):
        sys.exit(f"{self.path}:{line_no}: {text}")

    def parse(self):
        voice = None
        with open(self.path, encoding="utf-8") as f:
            for n, raw in enumerate(f, 1):
                line = COMMENT.sub("", raw).strip()
                if not line:
                    continue
                word, _, rest = line.partition(" ")
                if word == "output":
                    self.output = rest.strip()
                elif word == "tempo":
                    self.tempo = float(rest)
                elif word == "meter":
                    self.meter = float(rest)
                elif word == "voice":
                    parts = rest.split()
                    if len(parts) != 3 or parts[1] not in INSTRUMENTS and parts[1] not in ("drum", "shaker"):
                        self.fail(n, f"voice needs NAME INSTRUMENT GAIN, instruments {sorted(INSTRUMENTS)} drum shaker")
                    voice = (parts[0], parts[1], float(parts[2]), [])
                    self.voices.append(voice)
                else:
                    if voice is None:
                        self.fail(n, "notes before any voice")
                    self.bars(n, line, voice)
        if not (self.output and self.tempo and self.meter and self.voices):
            sys.exit(f"{self.path}: needs output, tempo, meter and at least one voice")
        counts = {len(v[3]) for v in self.voices}
        if len(counts) != 1:
            sys.exit(f"{self.path}: voices have different numbers of bars: {counts}")

    def bars(self, n, line, voice):
        for chunk in line.split("|"):
            tokens = chunk.split()
            if not tokens:
                continue
            bar = []
            for t in tokens:
                what, _, beats = t.partition(":")
                try:
                    length = float(beats)
                except ValueError:
                    self.fail(n, f"bad length in {t!r}")
                pitches = [] if what == "r" else what.split("+")
                if voice[1] in ("drum", "shaker"):
                    bad = [p for p in pitches if p not in DRUMS]
                else:
                    bad = [p for p in pitches if not NOTE.match(p)]
                if bad:
                    self.fail(n, f"unknown note {bad[0]!r}")
                bar.append((pitches, length))
            total = sum(b for _, b in bar)
            if abs(total - self.meter) > 1e-9:
                self.fail(n, f"bar adds up to {total} beats, not {self.meter}")
            voice[3].append(bar)

    @property
    def beats(self):
        return len(self.voices[0][3]) * self.meter

    def seconds(self, beats):
        return beats * 60.0 / self.tempo


def read_wav(path):
    with wave.open(path) as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2 and w.getframerate() == RATE
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    return samples


class NoteCache:
    def __init__(self, tmp):
        self.tmp = tmp
        self.done = {}

    def render(self, instrument, pitch, seconds):
        key = (instrument, pitch, round(seconds, 4))
        if key in self.done:
            return self.done[key]
        path = os.path.join(self.tmp, f"n{len(self.done):04d}.wav")
        if instrument in ("drum", "shaker"):
            chain = ["-c", "1", *DRUMS[pitch].split()]
        else:
            ring, template = INSTRUMENTS[instrument]
            f = frequency(pitch)
            chain = template.format(L=f"{seconds + ring:.4f}", F=f"{f:.3f}", F4=f"{4 * f:.3f}",
                                    F276=f"{2.76 * f:.3f}").split()
        # Synthesis runs at 44.1 kHz (pluck needs it) on the chain's channels;
        # sox mixes down to mono and resamples to the shipping rate.
        channels, effects = chain[:2], chain[2:]
        sox("-r", 44100, *channels, "-n", "-r", RATE, "-c", 1, "-b", 16, path, *effects)
        self.done[key] = read_wav(path)
        return self.done[key]


def render(score, out_path, tmp):
    total = round(score.seconds(score.beats) * RATE)
    mix = [0.0] * total
    cache = NoteCache(tmp)
    for _, instrument, gain_db, bars in score.voices:
        gain = 10 ** (gain_db / 20)
        beat = 0.0
        for bar in bars:
            for pitches, length in bar:
                start = round(score.seconds(beat) * RATE)
                for p in pitches:
                    note = cache.render(instrument, p, score.seconds(length))
                    for i, s in enumerate(note):
                        mix[(start + i) % total] += s * gain
                beat += length
    peak = max(abs(s) for s in mix) or 1.0
    scale = 32767 * 10 ** (-1.5 / 20) / peak
    pcm = array.array("h", (int(round(s * scale)) for s in mix))
    if sys.byteorder == "big":
        pcm.byteswap()
    wav = os.path.join(tmp, "mix.wav")
    with wave.open(wav, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    encode_mp3(wav, out_path, MUSIC_KBPS)
    return total / RATE, len(cache.done)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=DEFAULT_ASSETS)
    ap.add_argument("scores", nargs="*")
    args = ap.parse_args()
    need_tools(["sox", "lame"])
    out = out_dir(args.out)
    scores = args.scores or sorted(glob.glob(os.path.join(HERE, "music", "*.txt")))
    for i, path in enumerate(scores, 1):
        score = Score(path)
        with tempfile.TemporaryDirectory(prefix="music-") as tmp:
            seconds, notes = render(score, os.path.join(out, score.output), tmp)
        progress("music", f"{i}/{len(scores)} {score.output} ({seconds:.2f} s loop, "
                          f"{notes} distinct notes)")


if __name__ == "__main__":
    main()
