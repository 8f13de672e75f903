# The smoke scripts source this for start_x; it reads $tmp. Named .bash so the smoke glob (*.sh) leaves it out.
# Our own Xvfb: it picks a free display itself and names it on fd 3 once it listens; then wait
# until a client really gets in before starting the editor. Smoke tests run side by side, and two
# servers starting at once can race for one display: the loser exits while a client still reaches
# the winner, so the starts take turns, and a start whose own server is gone is made again.
start_x_once() {
  : > "$tmp/dpy"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/dpy" 2>"$tmp/xvfb.log" 9>&- &
  xpid=$!
  for _ in $(seq 300); do
    if [ -s "$tmp/dpy" ]; then
      export DISPLAY=":$(tr -dc 0-9 < "$tmp/dpy")"
      for _ in $(seq 100); do
        if xwininfo -root >/dev/null 2>&1; then
          sleep 0.2
          kill -0 "$xpid" 2>/dev/null && return 0
          break
        fi
        kill -0 "$xpid" 2>/dev/null || break
        sleep 0.1
      done
      break
    fi
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null
  return 1
}

start_x() {
  local ok=1
  exec 9>"${TMPDIR:-/tmp}/taryfik-smoke-xvfb.lock"
  flock 9
  for _ in 1 2 3 4 5; do
    if start_x_once; then ok=0; break; fi
  done
  flock -u 9
  exec 9>&-
  if [ "$ok" -eq 0 ]; then return 0; fi
  echo "Xvfb not reachable (${DISPLAY:-no display}):"; cat "$tmp/xvfb.log"
  return 1
}
