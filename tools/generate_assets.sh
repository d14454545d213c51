#!/usr/bin/env bash
# Makes every file of assets/ from the sources under tools/: pictures,
# skeletons and particles (tools/art), then sounds, music, fonts, strings
# and videos (tools/media; the videos animate the animal stills the art
# step draws), then the manifest. Deterministic and safe to re-run.
#
# Needs: python3, sox (with MP3 support), lame, espeak-ng, ffmpeg, ImageMagick,
# fonts-eurofurence, fonts-comfortaa, fonts-quicksand, and what tools/art needs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
assets="$root/assets"
mkdir -p "$assets"

step() { printf '== %s\n' "$*"; }

if [[ -f "$root/tools/art/build.py" ]]; then
  step "pictures, skeletons, particles (tools/art/build.py)"
  python3 "$root/tools/art/build.py" --out "$assets"
else
  step "pictures, skeletons, particles: tools/art/build.py not present, skipped"
fi

step "sounds"
python3 "$root/tools/media/sounds.py" --out "$assets"
step "music"
python3 "$root/tools/media/music.py" --out "$assets"
step "fonts"
python3 "$root/tools/media/fonts.py" --out "$assets"
step "strings"
python3 "$root/tools/media/strings.py" --out "$assets"
step "videos"
# ANIMAL_STILLS may point at another folder of Bird_ScreenShot_N.png.
python3 "$root/tools/media/videos.py" --out "$assets" --stills "${ANIMAL_STILLS:-$assets}" --font "$assets/CARS.TTF"
step "manifest"
python3 "$root/tools/make_manifest.py" "$assets"
step "done: $(du -sh "$assets" | cut -f1) in assets/"
