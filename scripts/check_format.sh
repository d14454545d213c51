#!/usr/bin/env bash
# Checks that every C++ source of the repository is as clang-format 14 writes
# it (.clang-format at the root); `--fix` rewrites them so. Exit code 77 when
# clang-format 14 is not installed (the test is then skipped).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$format" >/dev/null; then
  echo "skip: $format is not installed"
  exit 77
fi
# The sources git knows of (a checkout), or every source below the folders
# that hold them; never the fixtures, which are inputs.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' ':!:tests/fixtures/*')
else
  mapfile -t files < <(find Classes engine programs tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) \
    -not -path 'tests/fixtures/*' | sort)
fi
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
"$format" --dry-run --Werror "${files[@]}"
echo "${#files[@]} files as .clang-format writes them"
