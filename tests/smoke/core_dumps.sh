#!/usr/bin/env bash
# The real taryfik, started where core dumps are allowed, turns them off for itself: a crash
# leaves no core file (it would hold the server's password) in the data folder.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
prog=$build/taryfik
[ -x "$prog" ] || { echo "no $prog"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/ws" "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
cp -r "$src/examples/demo/." "$tmp/ws/"
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run QT_QPA_PLATFORM=offscreen
fail() { echo "FAIL: $*"; exit 1; }

ulimit -c unlimited 2>/dev/null || ulimit -c "$(ulimit -H -c)"
allowed=$(ulimit -c)
cd "$tmp/ws"
"$prog" > "$tmp/out.txt" 2>&1 &
pid=$!
limit=""
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || fail "taryfik ended at start: $(cat "$tmp/out.txt")"
  limit=$(awk '/^Max core file size/ {print $5 "/" $6}' "/proc/$pid/limits" 2>/dev/null || true)
  [ "$limit" = 0/0 ] && break
  sleep 0.1
done
# Given time to start, then crashed.
sleep 1
kill -SEGV "$pid"
wait "$pid" 2>/dev/null || true
[ "$limit" = 0/0 ] || fail "core file size limit is $limit, not 0"
cores=$(find "$tmp/ws" -maxdepth 1 -name 'core*' | head -n 1)
[ -z "$cores" ] || fail "a crash left $cores"
echo "core dumps smoke: allowed $allowed, the program's limit $limit, no core file"
