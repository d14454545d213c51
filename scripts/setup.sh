#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when
# they are missing; the callers add their own in MIRABELT_SETUP_EXTRA (the
# tests the JDK for the host on a Java runtime). Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3 clang-format-14
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libfontconfig-dev libharfbuzz-dev libfribidi-dev zlib1g-dev nlohmann-json3-dev libpugixml-dev libgtest-dev
  fonts-noto-core fonts-noto-cjk fonts-dejavu-core
  # The same installed fonts everywhere, so that fontconfig's choices (system
  # font names, fallback faces) and with them the reference pictures of the
  # golden test are the same on every machine.
  fonts-dejavu-extra fonts-noto-mono fonts-droid-fallback fonts-urw-base35 fonts-dosis
  fonts-league-spartan fonts-comfortaa fonts-eurofurence fonts-quicksand fonts-monofur
  ffmpeg
)
if [ "${MIRABELT_SETUP_EXTRA:-}" != "" ]; then
  read -r -a extra <<<"$MIRABELT_SETUP_EXTRA"
  packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# Another apt run may hold the lock for a while (a fresh machine's own updates).
for attempt in 1 2 3 4 5 6; do
  if $sudo apt-get update -q && $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"; then
    exit 0
  fi
  echo "setup: apt-get failed (attempt $attempt), retrying in 10 s"
  sleep 10
done
echo "setup: could not install ${missing[*]}" >&2
exit 1
