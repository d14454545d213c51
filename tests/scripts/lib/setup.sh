# Sourced first by a scripted test, with the test's own arguments (the build
# folder, then the source folder): strict mode, $build and $src, the programs
# $app and $demo, and a fresh temporary folder $out, removed when the test
# ends. `end_at_exit VAR` names a variable holding a process id: that process
# (if the variable still names one) is ended first, the last named first.
set -euo pipefail
build=$1
src=${2:-}
app=$build/mirabelt
demo=$build/engine_demo
out=$(mktemp -d)
_end_at_exit=()
end_at_exit() { _end_at_exit=("$1" "${_end_at_exit[@]}"); }
_setup_cleanup() {
  local name
  for name in "${_end_at_exit[@]}"; do
    [ -n "${!name:-}" ] && kill "${!name}" 2>/dev/null || true
  done
  rm -rf "$out"
}
trap _setup_cleanup EXIT
