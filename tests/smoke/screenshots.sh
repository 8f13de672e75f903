#!/usr/bin/env bash
# The manual's pictures can be made again: every window they show still opens, and every
# picture the manual names is made.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tool=$build/make_screenshots
[ -x "$tool" ] || { echo "no $tool"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/demo" "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"
cp -r "$src/examples/demo/." "$tmp/demo/"
# No server: the review says it has nothing to compare with, at once.
sed -i 's/^127\.0\.0\.1:[0-9]*/127.0.0.1:1/' "$tmp/demo/serwer.log"
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run QT_QPA_PLATFORM=offscreen
"$tool" "$tmp/demo" "$tmp/out" > "$tmp/log.txt" 2>&1 || { cat "$tmp/log.txt"; echo "FAIL: make_screenshots"; exit 1; }
missing=0
for img in $(grep -o 'src="obrazy/[^"]*"' "$src/docs/podrecznik/index.html" | sed 's/src="obrazy\///; s/"$//' | sort -u); do
  [ -s "$tmp/out/$img" ] || { echo "FAIL: $img not made"; missing=1; }
  [ -s "$src/docs/podrecznik/obrazy/$img" ] || { echo "FAIL: $img not in the manual's folder"; missing=1; }
done
[ "$missing" = 0 ]
echo "screenshots: every picture of the manual made"
