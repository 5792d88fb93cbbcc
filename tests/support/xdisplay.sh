# Sourced by the shell tests that run under a virtual X display.
# xdisplay_run SECONDS CMD...: runs CMD, for at most SECONDS, under a virtual display of its own
# (1024 x 768, 24 bits, so colours stay exact), which ends with it. The display number is drawn
# at random from a wide range, not taken as the lowest free one (as xvfb-run -a and Xvfb
# -displayfd do): with tests side by side, the lowest free number passes from a server that is
# ending to a new one at once, and the toolkit was seen unable to open a display so given. The
# server tells when it takes clients (-displayfd).
xdisplay_run() {
  local seconds=$1 dir xpid number= rc
  shift
  dir=$(mktemp -d)
  for _ in $(seq 20); do
    local n=$((RANDOM % 4000 + 100))
    [ -e "/tmp/.X$n-lock" ] && continue
    : >"$dir/number"
    Xvfb ":$n" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/number" 2>"$dir/log" &
    xpid=$!
    # The number is written, with its line end, once the server takes clients; a server that
    # could not have it ends.
    for _ in $(seq 200); do
      [ "$(wc -l <"$dir/number")" -ge 1 ] && break
      kill -0 "$xpid" 2>/dev/null || break
      sleep 0.05
    done
    number=$(head -n 1 "$dir/number")
    [ -n "$number" ] && break
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
  done
  if [ -z "$number" ]; then
    echo "the virtual display did not start: $(tail -n 3 "$dir/log")" >&2
    rm -rf "$dir"
    return 1
  fi
  DISPLAY=:$number timeout -k 10 "$seconds" "$@"
  rc=$?
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  rm -rf "$dir"
  return $rc
}
