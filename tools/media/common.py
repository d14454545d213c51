"""Shared helpers of the media generators: running tools, progress lines,
MP3 encoding."""

import os
import shutil
import subprocess
import sys

# Every sound the app ships: mono, 22.05 kHz. The bitrates keep the whole
# set small; speech and effects need less than music.
RATE = 22050
SPEECH_KBPS = 40
MUSIC_KBPS = 56

TOOLS = ("sox", "lame", "espeak-ng", "ffmpeg", "convert")


def progress(kind, text):
    print(f"[{kind}] {text}", flush=True)


def need_tools(names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        sys.exit("missing tools: " + ", ".join(missing) +
                 " (apt-get install sox libsox-fmt-all lame espeak-ng ffmpeg imagemagick)")


def run(args, **kw):
    """Runs a tool; on failure prints its command and output and stops."""
    res = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, **kw)
    if res.returncode != 0:
        sys.stderr.write("failed: " + " ".join(repr(a) for a in args) + "\n")
        sys.stderr.write(res.stderr.decode(errors="replace"))
        sys.exit(1)
    return res


def sox(*args):
    # -R: repeatable noise and dither, so every run makes the same bytes.
    return run(["sox", "-R", "-V1", *[str(a) for a in args]])


def sox_duration(path):
    out = run(["soxi", "-D", path]).stdout.decode().strip()
    return float(out)


def encode_mp3(wav, mp3, kbps):
    """Encodes a mono wav at RATE into a constant-bitrate MP3."""
    tmp = mp3 + ".part"
    run(["lame", "--silent", "-m", "m", "-b", str(kbps), "--noreplaygain", wav, tmp])
    os.replace(tmp, mp3)


def out_dir(argv_value):
    path = os.path.abspath(argv_value)
    os.makedirs(path, exist_ok=True)
    return path


HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DEFAULT_ASSETS = os.path.join(ROOT, "assets")
