# Sourced by the shell tests that run under a virtual X display.
# xdisplay_run SECONDS CMD...: runs CMD, for at most SECONDS, under a virtual display of its own
# (1024 x 768, 24 bits, so colours stay exact), which ends with it. The server picks a free
# display number itself and tells it (-displayfd), so tests run side by side never pick the same
# one, as xvfb-run -a can when two start at once.
xdisplay_run() {
  local seconds=$1 dir xpid number rc
  shift
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/number" 2>"$dir/log" &
  xpid=$!
  # The number is written, with its line end, once the server takes clients.
  for _ in $(seq 200); do
    grep -q . "$dir/number" 2>/dev/null && [ "$(wc -l <"$dir/number")" -ge 1 ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.05
  done
  number=$(head -n 1 "$dir/number" 2>/dev/null)
  if [ -z "$number" ]; then
    echo "the virtual display did not start: $(tail -n 3 "$dir/log")" >&2
    kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -rf "$dir"
    return 1
  fi
  DISPLAY=:$number timeout -k 10 "$seconds" "$@"
  rc=$?
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  rm -rf "$dir"
  return $rc
}
