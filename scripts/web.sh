#!/usr/bin/env bash
# The app in a web browser. Builds the WebAssembly program and its page into
# build-web/site/ and serves it on 127.0.0.1 (a plain static server; any
# other one does as well, over HTTPS for a tablet).
#
# Usage: web.sh [serve|build|test|bench] [--port N]
#   serve (the default)  build, then serve on http://127.0.0.1:8080/
#   build                build only
#   test                 build, then run the browser tests (tests/web), with
#                        the native build in $MIRABELT_NATIVE_BUILD (build/)
#   bench                build, then measure the page's budgets (bench/web)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
what=${1:-serve}
[ $# -gt 0 ] && shift
port=8080
if [ "${1:-}" = "--port" ]; then port=$2; fi

export NODE_PATH=/usr/share/nodejs   # Debian's acorn, for emcc's JavaScript passes
MIRABELT_SETUP_EXTRA="${MIRABELT_SETUP_EXTRA:-} emscripten dpkg-dev fonttools chromium" scripts/setup.sh
# npm comes with the machine's Node.js, or else from Debian.
if ! command -v npm >/dev/null; then MIRABELT_SETUP_EXTRA=npm scripts/setup.sh; fi

out=build-web
site=$out/site
prefix=$(scripts/web-deps.sh)

echo "== web: the program"
emcmake cmake -S . -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DMIRABELT_WEB_DEPS_PREFIX="$prefix" >/dev/null
cmake --build "$out/cmake" -j "${MIRABELT_JOBS:-$(nproc)}"

echo "== web: the page"
rm -rf "$site"
mkdir -p "$site/assets"
cp web/index.html web/page.css web/page.js web/host.js web/manifest.webmanifest web/live.json "$site/"
cp -r web/icons "$site/"
cp "$out/cmake/mirabelt.js" "$site/"
# The fonts, cut down to the app's texts.
/usr/bin/python3 web/fonts.py "$out/fonts" Classes/*.cpp Classes/*.h
# Pictures, sounds and fonts in one compressed package, the program
# compressed too (fetched with the loading bar); the videos stay files of
# their own, which the video element streams.
/usr/bin/python3 web/pack.py "$site" "$out/cmake/mirabelt.wasm" /assets=assets /fonts="$out/fonts" --exclude '*.mp4'
cp assets/*.mp4 "$site/assets/"
# The service worker keeps every file for playing offline.
files=$(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | sort)
version=$(cd "$site" && echo "$files" | tr '\n' '\0' | xargs -0 sha256sum | sha256sum | cut -c1-16)
list=$( (echo "./"; echo "$files") | /usr/bin/python3 -c 'import json,sys,urllib.parse; print(json.dumps([urllib.parse.quote(l.strip()) for l in sys.stdin if l.strip()]))')
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" web/sw.js >"$site/sw.js"
echo "web: $(du -sh "$site" | cut -f1) in $site"

case "$what" in
  build) ;;
  serve) exec /usr/bin/python3 web/serve.py "$site" --port "$port" ;;
  test) exec bash tests/web/run.sh "$site" "${MIRABELT_NATIVE_BUILD:-build}" ;;
  bench)
    [ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    exec node bench/web/web_bench.mjs "$site" "${MIRABELT_BENCH_RUNS:-5}" ;;
  *) echo "usage: web.sh [serve|build|test|bench] [--port N]" >&2; exit 2 ;;
esac
