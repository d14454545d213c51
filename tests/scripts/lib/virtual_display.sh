# Sourced by the window tests, after setup.sh. start_virtual_display OUT
# TOOL...: with Xvfb and every named tool installed, starts a virtual X
# server (its pid in xvfb_pid, ended when the test ends; its log in OUT) and
# points DISPLAY at it, with SDL's own video and its dummy audio driver.
# Without them, or when the server does not start, ends the test as skipped
# (exit 0).
start_virtual_display() {
  local out=$1 tool
  shift
  for tool in Xvfb "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skip: $tool is not installed"
      exit 0
    fi
  done
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
  xvfb_pid=$!
  end_at_exit xvfb_pid
  for _ in $(seq 100); do
    [ -s "$out/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$out/display" ]; then
    echo "skip: Xvfb did not start: $(tail -1 "$out/xvfb.log" 2>/dev/null)"
    exit 0
  fi
  export DISPLAY=:$(head -1 "$out/display")
  unset SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy
}
