#!/usr/bin/env bash
# The package's size: the installed game as the Debian package ships it.
#
# Method: builds the `package` preset (or uses the build folder given as $1, already built),
# installs it into a temporary prefix with `cmake --install`, strips every program and library
# the install holds (as CPack does) and counts bytes: the stripped binaries (bin/, lib/), the
# shipped data (share/sunnyward/: assets and default settings) and their total. Desktop entry,
# icon and metadata are left out: they are a few kilobytes the desktop needs, not the game.
# The target is a total under 3,000,000 bytes; the script exits 1 when it is missed.
#   bench/package-size.sh [BUILD_DIR]     SW_JOBS caps the parallel compile jobs (default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
target=3000000
build=${1:-}
if [ -z "$build" ]; then
  cmake --preset package >/dev/null
  cmake --build --preset package -j "${SW_JOBS:-3}" >/dev/null
  build=build/package
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/sunnyward-size-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null

bytes() { find "$@" -type f -printf '%s\n' 2>/dev/null | awk '{s += $1} END {print s + 0}'; }
programs=0
while IFS= read -r -d '' f; do
  if file -b "$f" | grep -q '^ELF'; then
    strip -o "$tmp/stripped" "$f"
    size=$(stat -c %s "$tmp/stripped")
    printf '%-40s %9d\n' "${f#"$tmp/prefix/"} (stripped)" "$size"
    programs=$((programs + size))
  fi
done < <(find "$tmp/prefix/bin" "$tmp/prefix/lib" -type f -print0 2>/dev/null)
share=$tmp/prefix/share/sunnyward
for part in "$share"/assets/* "$share/config"; do
  printf '%-40s %9d\n' "${part#"$tmp/prefix/"}" "$(bytes "$part")"
done
data=$(bytes "$share")
total=$((programs + data))
printf '%-40s %9d\n' "programs" "$programs" "data" "$data" "total" "$total"
if [ "$total" -lt "$target" ]; then
  echo "target: under $target bytes: met"
else
  echo "target: under $target bytes: missed by $((total - target + 1))"
  exit 1
fi
