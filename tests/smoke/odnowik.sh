#!/usr/bin/env bash
# Runs the real odnowik (no fixed delays) on a temporary folder: a replacement, a failed one,
# and the arguments that end at once.
set -euo pipefail
build=$1
prog=$build/odnowik
[ -x "$prog" ] || { echo "no $prog"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
export ODNOWIK_WAIT_SCALE=0 QT_QPA_PLATFORM=offscreen
run() { timeout 60 "$@"; }
fail() { echo "FAIL: $*"; exit 1; }

# Replacement: the target gets the new bytes and keeps its permission bits.
printf 'stary' > cel; chmod 755 cel
printf 'nowy' > akt.akt; chmod 644 akt.akt
run "$prog" "$tmp/cel"
[ "$(cat cel)" = nowy ] || fail "target not replaced"
[ "$(stat -c %a cel)" = 755 ] || fail "permission bits not kept: $(stat -c %a cel)"
[ ! -e akt.akt ] || fail "akt.akt left behind"

# No akt.akt: both attempts fail, the target stays.
run "$prog" "$tmp/cel" 2> err.txt
[ "$(cat cel)" = nowy ] || fail "target changed by a failed run"
grep -q "akt.akt" err.txt || fail "no reason given: $(cat err.txt)"

# Its own path (quoted, with blanks) and an empty argument end at once.
cp "$prog" kopia; chmod 755 kopia
printf 'nowy' > akt.akt
run ./kopia "\" $tmp/kopia \""
run ./kopia ""
run ./kopia
cmp -s kopia "$prog" || fail "the program replaced itself"
[ "$(cat akt.akt)" = nowy ] || fail "akt.akt used"
echo "odnowik smoke: ok"
