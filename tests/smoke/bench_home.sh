#!/usr/bin/env bash
# The benchmarks, each run briefly, leave no debug log nor tag file in the home folder: what
# they read and compose stays in their scratch folders.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/run" "$tmp/cwd"
chmod 700 "$tmp/run"
export HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run QT_QPA_PLATFORM=offscreen
cd "$tmp/cwd"
ran=0
# The history's year takes minutes and connects no log.
for bench in window_bench editing_bench filters_bench catalogue_bench review_bench changes_bench search_bench price_list_bench; do
  [ -x "$build/$bench" ] || continue
  "$build/$bench" --benchmark_min_time=0.001 > "$tmp/out.txt" 2>&1 || { cat "$tmp/out.txt"; echo "FAIL: $bench"; exit 1; }
  ran=$((ran + 1))
done
if [ -x "$build/bare_window" ] && command -v python3 >/dev/null; then
  python3 "$src/bench/startup.py" "$build" --runs 1 > "$tmp/out.txt" 2>&1 || { cat "$tmp/out.txt"; echo "FAIL: startup.py"; exit 1; }
  ran=$((ran + 1))
fi
left=$(find "$tmp/home" "$tmp/cwd" \( -name debug.txt -o -name cenowka.rtf \) -print)
[ -z "$left" ] || { echo "FAIL: left in the home or current folder:"; echo "$left"; exit 1; }
echo "benchmarks: $ran run, nothing left in the home folder"
