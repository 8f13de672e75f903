# The smoke scripts source this for start_x; it reads $tmp. Named .bash so the smoke glob (*.sh) leaves it out.
# Our own Xvfb: it picks a free display itself and names it on fd 3 once it listens; then wait
# until a client really gets in before starting the editor.
start_x() {
  : > "$tmp/dpy"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/dpy" 2>"$tmp/xvfb.log" &
  xpid=$!
  for _ in $(seq 300); do
    if [ -s "$tmp/dpy" ]; then
      export DISPLAY=":$(tr -dc 0-9 < "$tmp/dpy")"
      for _ in $(seq 100); do
        xwininfo -root >/dev/null 2>&1 && return 0
        kill -0 "$xpid" 2>/dev/null || break
        sleep 0.1
      done
      break
    fi
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  echo "Xvfb not reachable (${DISPLAY:-no display}):"; cat "$tmp/xvfb.log"
  kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null
  return 1
}
