#!/usr/bin/env bash
# Runs the browser tests against a built page: tests/web/run.sh SITE NATIVE_BUILD
# (scripts/web.sh test builds the page first). Installs playwright-core from
# npm into tests/web/node_modules when it is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
site=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
cd "$here"
if [ ! -d node_modules/playwright-core ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
MIRABELT_SITE="$site" MIRABELT_NATIVE="$native" node --test browser_test.mjs
