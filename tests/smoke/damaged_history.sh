#!/usr/bin/env bash
# Starts the real taryfik under Xvfb on a copy of the demo workspace whose historia.db is not a
# database: the file is moved aside and a message window at start names the copy.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
prog=$build/taryfik
[ -x "$prog" ] || { echo "no $prog"; exit 1; }
for tool in Xvfb xwininfo import convert; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup installs it)"; exit 1; }
done

tmp=$(mktemp -d)
mkdir -p "$tmp/ws" "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
cp -r "$src/examples/demo/." "$tmp/ws/"
head -c 4096 /dev/urandom > "$tmp/ws/historia.db"
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run
unset QT_QPA_PLATFORM

cat > "$tmp/check.sh" <<'SH'
set -u
prog=$1; tmp=$2
cd "$tmp/ws"
# The demo register named on the command line opens at once: no look for the server, whose
# absence would be a message window of its own.
"$prog" @@x/Smakosz/Kasa1 > "$tmp/out.txt" 2>&1 &
pid=$!
fail() { echo "FAIL: $*"; cat "$tmp/out.txt"; kill "$pid" 2>/dev/null; exit 1; }
info=""; main_seen=0
for _ in $(seq 1800); do
  kill -0 "$pid" 2>/dev/null || fail "taryfik ended at start"
  tree=$(xwininfo -root -tree 2>/dev/null || true)
  # Message windows are titled "info"; the main window carries the program's title.
  info=$(echo "$tree" | grep -E '"info": \(' | head -n 1 | awk '{print $1}')
  if [ -n "$info" ]; then
    import -window "$info" "$tmp/shot.png" 2>/dev/null || true
    convert "$tmp/shot.png" -format %c histogram:info: 2>/dev/null | grep -q '(255,220,225)' && break
    info=""
  fi
  if echo "$tree" | grep -qE '"taryfik": \("taryfik"'; then
    main_seen=$((main_seen + 1))
    # The message comes before the main window; long after it, none is coming.
    [ "$main_seen" -gt 100 ] && break
  fi
  sleep 0.05
done
[ -n "$info" ] || fail "no message window at start"
copy=$(ls historia.db.uszkodzona-* 2>/dev/null | head -n 1)
[ -n "$copy" ] || fail "the damaged file was not kept aside"
# Text drawn on the message's background: many shades, not one flat colour.
colours=$(convert "$tmp/shot.png" -format '%k' info: 2>/dev/null || echo 0)
[ "$colours" -gt 20 ] || fail "the message window holds no text ($colours colours)"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
echo "damaged history smoke: message shown ($colours colours), $copy kept"
SH

source "$src/tests/smoke/xvfb.bash"
xpid=""
trap 'if [ -n "$xpid" ]; then kill "$xpid" 2>/dev/null || true; fi; rm -rf "$tmp"' EXIT
if ! start_x && ! start_x; then echo "FAIL: no usable X server"; exit 1; fi
rc=0
timeout 240 bash "$tmp/check.sh" "$prog" "$tmp" || rc=$?
if [ "$rc" -ne 0 ]; then echo "Xvfb log:"; cat "$tmp/xvfb.log"; exit "$rc"; fi
if [ -n "${SMOKE_SHOT:-}" ]; then cp "$tmp/shot.png" "$SMOKE_SHOT"; fi
