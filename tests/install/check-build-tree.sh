#!/usr/bin/env bash
# The game as built, run from the build tree with no --assets or --config: it finds the
# source tree's data through <build>/share/sunnyward, never through a path compiled in.
set -euo pipefail
build=$1 source=$2 game=$3
. "$(dirname "$0")/common.sh"
need strings

for folder in assets config; do
  [ "$(readlink -f "$build/share/sunnyward/$folder")" = "$(readlink -f "$source/$folder")" ] ||
    fail "$build/share/sunnyward/$folder does not lead to the source tree's $folder"
done
no_machine_paths "the built game" "$game" "$source" "$build"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/sunnyward-build-tree-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

out=$("$game" --walkthrough --only MainMenu --data-dir "$tmp/data" 2>&1) || fail "the built game's walkthrough:
$out"
grep -q "^walkthroughs: 1 passed, 0 failed" <<<"$out" || fail "unexpected walkthrough report:
$out"

# A missing asset folder is an error, not a run with no walkthroughs in it.
code=0
out=$("$game" --walkthrough --assets "$tmp/none" 2>&1) || code=$?
[ "$code" -eq 2 ] && grep -q "no asset folder" <<<"$out" || fail "a missing asset folder gave exit $code:
$out"
echo "build tree run ok"
