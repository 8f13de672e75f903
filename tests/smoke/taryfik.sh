#!/usr/bin/env bash
# Starts the real taryfik under Xvfb on a copy of the demo workspace, waits for its main
# window, checks its size and that it is painted, takes a screenshot, and ends it.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
prog=$build/taryfik
[ -x "$prog" ] || { echo "no $prog"; exit 1; }
for tool in Xvfb xwininfo import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup installs it)"; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/ws" "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
cp -r "$src/examples/demo/." "$tmp/ws/"

# Private lock file and desktop folder: a copy the operator runs is not the one looked at.
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run
unset QT_QPA_PLATFORM

cat > "$tmp/check.sh" <<'SH'
set -u
prog=$1; tmp=$2
cd "$tmp/ws"
"$prog" > "$tmp/out.txt" 2>&1 &
pid=$!
fail() { echo "FAIL: $*"; cat "$tmp/out.txt"; kill "$pid" 2>/dev/null; exit 1; }
line=""
for _ in $(seq 900); do
  kill -0 "$pid" 2>/dev/null || fail "taryfik ended before its window showed"
  # The main window carries the program's title; message windows are titled "info".
  line=$(xwininfo -root -tree 2>/dev/null | grep -E '"taryfik": \("taryfik"' | head -n 1 || true)
  [ -n "$line" ] && break
  sleep 0.1
done
[ -n "$line" ] || fail "no main window within 90 s"
id=$(echo "$line" | awk '{print $1}')
# Painted: wait until the window shows more than one colour.
colours=0
for _ in $(seq 300); do
  import -window "$id" "$tmp/shot.png" 2>/dev/null || true
  colours=$(convert "$tmp/shot.png" -format '%k' info: 2>/dev/null || echo 0)
  [ "$colours" -gt 20 ] && break
  sleep 0.1
done
size=$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ "$size" = 970x700 ] || fail "window is $size, not 970x700"
[ "$colours" -gt 20 ] || fail "window not painted ($colours colours)"
# A start that warns about a font has drawn some text in a size it did not ask for.
if grep -q "QFont::" "$tmp/out.txt"; then fail "font warning at start"; fi
echo "taryfik smoke: window $size, $colours colours"
SH

source "$src/tests/smoke/xvfb.bash"
xpid=""
trap 'if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; fi; rm -rf "$tmp"' EXIT
if ! start_x && ! start_x; then
  # No X server can be reached on this machine: at least start the editor on Qt's offscreen
  # platform and see that it comes up and keeps running.
  echo "smoke: no usable X server here; starting taryfik offscreen instead"
  (cd "$tmp/ws" && QT_QPA_PLATFORM=offscreen exec "$prog") > "$tmp/out.txt" 2>&1 &
  pid=$!
  sleep 5
  if ! kill -0 "$pid" 2>/dev/null; then echo "FAIL: taryfik ended at start"; cat "$tmp/out.txt"; exit 1; fi
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "taryfik smoke: offscreen start ok"
  exit 0
fi
rc=0
timeout 240 bash "$tmp/check.sh" "$prog" "$tmp" || rc=$?
if [ "$rc" -ne 0 ]; then echo "Xvfb log:"; cat "$tmp/xvfb.log"; exit "$rc"; fi
if [ -n "${SMOKE_SHOT:-}" ]; then cp "$tmp/shot.png" "$SMOKE_SHOT"; fi
