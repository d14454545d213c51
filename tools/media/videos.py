#!/usr/bin/env python3
"""Makes the fourteen animal videos: 4 s, 480x360, H.264 (yuv420p, moov at
the front) with the animal's own sound as a quiet AAC track.

The picture is the animal's still ("Bird_ScreenShot_N.png" in --stills,
by default the assets folder) slowly zoomed, panned and bobbing, with its name
fading in at the bottom. Without a still, a desert scene with a simple figure
of the animal is drawn instead; re-running after the stills exist picks
them up.

usage: videos.py [--out ASSETS] [--stills DIR] [--font TTF] [N ...]   (N = 1..14)
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

from catalogue import ANIMALS
from common import DEFAULT_ASSETS, need_tools, out_dir, progress, run

SECONDS = 4
FPS = 25
SIZE = (480, 360)
# The still is worked on at twice the output size so the slow pan moves in
# sub-pixel steps without jitter.
WORK = (960, 720)
DEFAULT_FONT = "/usr/share/fonts/truetype/eurofurence/eurof75.ttf"


def x264_or_mpeg4():
    encoders = subprocess.run(["ffmpeg", "-hide_banner", "-encoders"], capture_output=True, text=True).stdout
    if " libx264 " in encoders:
        # Two reference frames: veryslow's sixteen make a decoder hold 17
        # frames (7 MB at this size) for files 1 % smaller.
        return ["-c:v", "libx264", "-preset", "veryslow", "-crf", "30", "-profile:v", "main",
                "-x264-params", "threads=1:bframes=2:ref=2"]
    return ["-c:v", "mpeg4", "-q:v", "6"]


def still_from(path, dest):
    """The still scaled to cover the working size, centred."""
    w, h = WORK
    run(["convert", path, "-background", "#fde8b0", "-alpha", "remove", "-alpha", "off",
         "-resize", f"{w}x{h}^", "-gravity", "center", "-extent", f"{w}x{h}", dest])


def drawn_scene(index, dest):
    """A desert scene with a plain figure: body, head, eye and legs in the
    animal's colour. Stands in until the still of the animal exists."""
    name, _, colour = ANIMALS[index]
    w, h = WORK
    shapes = [
        "-fill", "#ffd84a", "-draw", "circle 800,130 800,195",
        "-fill", "#f0cf8a", "-draw", f"ellipse 250,{h + 40} 520,230 180,360",
        "-fill", "#e6b86e", "-draw", f"ellipse 760,{h + 70} 480,250 180,360",
        "-fill", "#5e9c4c", "-draw", "roundrectangle 120,430 150,560 14,14",
        "-draw", "roundrectangle 92,470 120,486 8,8", "-draw", "roundrectangle 150,452 180,468 8,8",
        "-fill", "#00000033", "-draw", "ellipse 480,590 190,22 0,360",
        "-fill", colour, "-stroke", "#3a2a1a", "-strokewidth", "6",
        "-draw", "roundrectangle 380,470 396,585 8,8", "-draw", "roundrectangle 560,470 576,585 8,8",
        "-draw", "ellipse 480,440 150,90 0,360",
        "-draw", "circle 640,350 640,420",
        "-stroke", "none", "-fill", "white", "-draw", "circle 662,335 662,357",
        "-fill", "#1c140e", "-draw", "circle 667,338 667,348",
    ]
    run(["convert", "-size", f"{w}x{h}", "gradient:#8fd3f4-#fde8b0", *shapes, dest])


def make_video(index, still, sound, font, dest, tmp, codec):
    name = ANIMALS[index][0]
    frames = SECONDS * FPS
    w, h = SIZE
    # Zoom breathes between 1.03 and 1.09, the view drifts sideways once over
    # the clip and bobs twice a second.
    zoom = f"1.06+0.03*sin(2*PI*on/{frames})"
    x = f"(iw-iw/zoom)/2+(iw-iw/zoom)/2*0.6*sin(2*PI*on/{frames})"
    y = f"(ih-ih/zoom)/2+(ih-ih/zoom)/2*0.35*sin(2*PI*on*2/{FPS})"
    text = (f"drawtext=fontfile='{font}':text='{name}':fontsize=52:fontcolor=white:"
            f"borderw=5:bordercolor=0x256300:x=(w-text_w)/2:y=h-text_h-22:"
            f"alpha='min(1,max(0,(t-0.3)/0.5))'")
    video = (f"[0:v]zoompan=z='{zoom}':x='{x}':y='{y}':d=1:s={w}x{h}:fps={FPS},"
             f"{text},format=yuv420p[v]")
    audio = f"[1:a]aresample=22050,pan=mono|c0=c0,volume=0.6,apad,atrim=0:{SECONDS}[a]"
    part = os.path.join(tmp, "video.mp4")
    run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-threads", "1",
         "-loop", "1", "-framerate", str(FPS), "-i", still, "-i", sound,
         "-filter_complex", f"{video};{audio}", "-map", "[v]", "-map", "[a]",
         "-frames:v", str(frames), "-t", str(SECONDS), *codec,
         "-c:a", "aac", "-b:a", "32k", "-ac", "1",
         "-movflags", "+faststart", "-map_metadata", "-1",
         "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", part])
    shutil.move(part, dest)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=DEFAULT_ASSETS)
    ap.add_argument("--stills", default=None, help="folder of Bird_ScreenShot_N.png (default: --out)")
    ap.add_argument("--font", default=DEFAULT_FONT)
    ap.add_argument("numbers", nargs="*", type=int)
    args = ap.parse_args()
    need_tools(["ffmpeg", "convert"])
    out = out_dir(args.out)
    stills = args.stills or out
    if not os.path.exists(args.font):
        sys.exit(f"font not found: {args.font} (apt-get install fonts-eurofurence)")
    codec = x264_or_mpeg4()
    numbers = args.numbers or list(range(1, len(ANIMALS) + 1))
    for k, n in enumerate(numbers, 1):
        index = n - 1
        name, file_name, _ = ANIMALS[index]
        sound = os.path.join(out, f"Bird_sfx_{n}.mp3")
        if not os.path.exists(sound):
            sys.exit(f"{sound} is missing: make the sounds first")
        with tempfile.TemporaryDirectory(prefix="video-") as tmp:
            still = os.path.join(tmp, "still.png")
            source = os.path.join(stills, f"Bird_ScreenShot_{n}.png")
            if os.path.exists(source):
                still_from(source, still)
                origin = "from its still"
            else:
                drawn_scene(index, still)
                origin = "drawn scene (no still yet)"
            make_video(index, still, sound, args.font, os.path.join(out, file_name), tmp, codec)
        size = os.path.getsize(os.path.join(out, file_name)) // 1024
        progress("video", f"{k}/{len(numbers)} {file_name} {name}, {origin}, {size} KB")


if __name__ == "__main__":
    main()
