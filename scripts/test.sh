#!/usr/bin/env bash
# Builds and runs every test twice: a normal build (and the web build in
# Chromium, scripts/web.sh test, against it), then one with
# AddressSanitizer (with leak checking) and UndefinedBehaviorSanitizer; the
# unit and screen tests a third time under ThreadSanitizer (host callbacks,
# HTTP, video and the skeleton readers run threads under every screen); then
# each fuzz target briefly (scripts/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# The window's end-to-end tests want a virtual X server, xdotool, xwd,
# xwininfo and a window manager (fullscreen); the host on a Java runtime is
# built and tested with a JDK.
MIRABELT_SETUP_EXTRA="${MIRABELT_SETUP_EXTRA:-} xvfb xdotool x11-apps x11-utils openbox openjdk-17-jdk-headless" \
  scripts/setup.sh
jobs=$(nproc)

# Warnings are errors in every build here (MIRABELT_WERROR is off by default).
echo "== build and test (RelWithDebInfo)"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DMIRABELT_WERROR=ON
(cd build && ctest --output-on-failure -j "$jobs")
# Release only builds: its optimiser warns where the others do not.
echo "== build (Release)"
scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DMIRABELT_WERROR=ON

echo "== the web build in Chromium (scripts/web.sh test)"
MIRABELT_NATIVE_BUILD=build scripts/web.sh test

echo "== build and test (AddressSanitizer, UndefinedBehaviorSanitizer)"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DMIRABELT_SANITIZE=address,undefined -DBUILD_TESTING=ON -DMIRABELT_WERROR=ON
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
(cd build-asan && ctest --output-on-failure -j "$jobs")
echo "== build and test (ThreadSanitizer)"
scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=Debug -DMIRABELT_SANITIZE=thread -DBUILD_TESTING=ON -DMIRABELT_WERROR=ON
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"
(cd build-tsan && ctest --output-on-failure -j "$jobs" -E '^script\.')
# (The scripted runs are left out: in the window they go through Mesa's
# OpenGL, whose own threads ThreadSanitizer cannot follow.)
echo "== fuzz every reader of outside input for a few seconds each (clang, libFuzzer)"
scripts/fuzz.sh "${MIRABELT_FUZZ_SECONDS:-5}"
echo "== all tests passed"
