#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for a bounded
# time, side by side, starting from its committed seeds in fuzz/corpus/NAME/.
#
#   scripts/fuzz.sh [SECONDS] [NAME...]     (default 10 s, every target)
#
# Inputs the fuzzer finds interesting go to build-fuzz/corpus/NAME/ (the
# committed seeds stay as they are); an input that fails a target is kept as
# build-fuzz/artifacts/NAME-crash-* and the script fails. Each target's output
# is in build-fuzz/logs/NAME.log. A found input replays with
#   build-fuzz/fuzz/fuzz_NAME FILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-10}
shift || true

MIRABELT_SETUP_EXTRA="${MIRABELT_SETUP_EXTRA:-} clang libclang-rt-dev" scripts/setup.sh
CC=clang CXX=clang++ scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRABELT_FUZZ=ON -DBUILD_TESTING=OFF -DMIRABELT_WERROR=ON

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The targets write their inputs to scratch files (the settings target flushes
# and syncs); memory is faster than the disk for that.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
mkdir -p build-fuzz/logs build-fuzz/artifacts
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  build-fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="build-fuzz/artifacts/$t-" "build-fuzz/corpus/$t" "fuzz/corpus/$t" \
    >"build-fuzz/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  status=ok
  wait "${pids[$i]}" || status=FAILED
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/logs/$t.log" | tail -1)
  echo "fuzz: $t: ${runs:-?} runs in ${seconds} s, $status"
  if [ "$status" != ok ]; then
    failed=1
    grep -E "^(==[0-9]+==ERROR|SUMMARY|fuzz check failed|.*runtime error)" "build-fuzz/logs/$t.log" | head -5 || true
    ls build-fuzz/artifacts/"$t"-* 2>/dev/null || true
  fi
done
exit $failed
