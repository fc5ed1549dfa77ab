#!/usr/bin/env bash
# Installs the built game into a temporary prefix and plays one walkthrough from there, then
# builds the Debian package and checks its fields and file list. Neither may point into the
# tree the game was built in. The installed game also runs headless without loading a window
# library, and opens its window (under Xvfb) from the module installed beside it.
set -euo pipefail
build=$1 source=$2 version=$3 appid=$4 cmake=$5 cpack=$6
. "$(dirname "$0")/common.sh"
need strings file readelf dpkg-deb dpkg-shlibdeps appstreamcli desktop-file-validate xvfb-run

tmp=$(mktemp -d "${TMPDIR:-/tmp}/sunnyward-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

shipped=(
  bin/sunnyward
  lib/sunnyward/sunnyward-window.so
  share/sunnyward/assets/scenes/build.json
  share/sunnyward/assets/walkthroughs/MainMenu.txt
  share/sunnyward/assets/walkthroughs/config/ads.json
  share/sunnyward/assets/art/misc/placeholder.svg
  share/sunnyward/assets/sounds/click.ogg
  share/sunnyward/config/settings.json
  "share/applications/$appid.desktop"
  "share/icons/hicolor/scalable/apps/$appid.svg"
  "share/metainfo/$appid.metainfo.xml"
)

# --- the installed tree ---------------------------------------------------------------------
prefix=$tmp/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" || fail "cmake --install:
$(cat "$tmp/install.log")"
for f in "${shipped[@]}"; do
  [ -f "$prefix/$f" ] || fail "cmake --install put no $f in the prefix"
done
[ -x "$prefix/bin/sunnyward" ] || fail "the installed game cannot be run"
[ ! -e "$prefix/share/sunnyward/assets/promo-sample" ] || fail "the development-only promotion sample was installed"
links=$(find "$prefix" -type l)
[ -z "$links" ] || fail "the install holds links, which would lead back to the build machine:
$links"
no_machine_paths "the installed game" "$prefix/bin/sunnyward" "$source" "$build"
no_machine_paths "the installed window module" "$prefix/lib/sunnyward/sunnyward-window.so" "$source" "$build"

desktop-file-validate "$prefix/share/applications/$appid.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$prefix/share/metainfo/$appid.metainfo.xml" || fail "the AppStream metadata is not valid"
grep -qx "Icon=$appid" "$prefix/share/applications/$appid.desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=sunnyward" "$prefix/share/applications/$appid.desktop" || fail "the desktop entry starts another program"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$appid.metainfo.xml" ||
  fail "the AppStream metadata does not name version $version"

# It plays from the prefix alone: no --assets, no --config.
out=$("$prefix/bin/sunnyward" --walkthrough --only MainMenu --data-dir "$tmp/data" 2>&1) || fail "the installed walkthrough:
$out"
grep -q "^walkthroughs: 1 passed, 0 failed" <<<"$out" || fail "unexpected walkthrough report:
$out"

# A headless run loads no window, sound, font, picture or download library: those come with
# the window module, or when a download or a picture first needs them.
needed=$(readelf -d "$prefix/bin/sunnyward" | grep NEEDED || true)
! grep -Ei "sdl|curl" <<<"$needed" || fail "the game binary links a library a headless run does not need:
$needed"
: >"$tmp/empty.txt"
out=$("$prefix/bin/sunnyward" --headless --scene MainMenu --script "$tmp/empty.txt" --data-dir "$tmp/data-headless" 2>&1) ||
  fail "the installed game's headless run:
$out"
grep -q '"kind":"scene","name":"MainMenu"' <<<"$out" || fail "the installed game's headless run traced no first scene:
$out"

# The window, from the installed module: one screenshot under a private X server, with no
# sound device probed. SDL's video leaves D-Bus running by design, which the leak checker of
# a sanitizer build would otherwise report (the window tests' list of system libraries).
out=$(SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$source/tests/window/fixtures/lsan-system-libraries.supp" \
  xvfb-run -a "$prefix/bin/sunnyward" --screenshot "$tmp/window.png" --at 0.5 --data-dir "$tmp/data-window" 2>&1) ||
  fail "the installed game's window:
$out"
[ "$(file -b --mime-type "$tmp/window.png")" = image/png ] || fail "the installed game's window wrote no PNG:
$out"
# Without its module the window refuses to start, naming the file (exit 2), and does not crash.
mv "$prefix/lib/sunnyward/sunnyward-window.so" "$tmp/moved.so"
code=0
out=$("$prefix/bin/sunnyward" --screenshot "$tmp/none.png" --data-dir "$tmp/data-nomodule" 2>&1) || code=$?
[ "$code" -eq 2 ] && grep -q "cannot load the window module $prefix/lib/sunnyward/sunnyward-window.so" <<<"$out" ||
  fail "a missing window module gave exit $code:
$out"
mv "$tmp/moved.so" "$prefix/lib/sunnyward/sunnyward-window.so"

# Its settings are the prefix's: broken ones stop it (exit 1: the walkthrough could not start).
cp "$prefix/share/sunnyward/config/settings.json" "$tmp/settings.json"
echo "{ not json" >"$prefix/share/sunnyward/config/settings.json"
code=0
out=$("$prefix/bin/sunnyward" --walkthrough --only MainMenu --data-dir "$tmp/data2" 2>&1) || code=$?
[ "$code" -eq 1 ] && grep -q "settings" <<<"$out" || fail "the installed game did not read the prefix's settings (exit $code):
$out"
cp "$tmp/settings.json" "$prefix/share/sunnyward/config/settings.json"

# And its assets are the prefix's: without them it refuses to run.
mv "$prefix/share/sunnyward" "$prefix/share/moved"
code=0
out=$("$prefix/bin/sunnyward" --walkthrough --only MainMenu --data-dir "$tmp/data3" 2>&1) || code=$?
[ "$code" -eq 2 ] && grep -q "no asset folder $prefix/share/sunnyward/assets" <<<"$out" ||
  fail "the installed game found assets outside its prefix (exit $code):
$out"
mv "$prefix/share/moved" "$prefix/share/sunnyward"

# --- the package ----------------------------------------------------------------------------
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/package" >"$tmp/cpack.log" 2>&1 || fail "cpack:
$(cat "$tmp/cpack.log")"
debs=("$tmp"/package/sunnyward_"$version"_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no sunnyward_${version}_*.deb:
$(ls "$tmp/package")"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = sunnyward ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version), not $version"
[ -n "$(field Maintainer)" ] || fail "the package has no maintainer"
depends=$(field Depends)
for dep in fonts-dejavu-core libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libcurl4 libsqlite3-0; do
  grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || fail "the package does not depend on $dep: $depends"
  [ "$(grep -Eo "(^|, )$dep( |,|$)" <<<"$depends" | wc -l)" -eq 1 ] || fail "the package names $dep more than once: $depends"
done

dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/entries"
for f in "${shipped[@]}"; do
  grep -qxF "./usr/$f" "$tmp/entries" || fail "the package lacks /usr/$f"
done
# Only the game's own places; every folder on the way to them is fine.
q=${appid//./\\.}
allowed="^\./(usr/(bin/(sunnyward)?|lib/(sunnyward/(sunnyward-window\.so)?)?|share/(sunnyward/.*|applications/($q\.desktop)?|icons/(hicolor/(scalable/(apps/($q\.svg)?)?)?)?|metainfo/($q\.metainfo\.xml)?)?)?)?$"
stray=$(grep -Ev "$allowed" "$tmp/entries" || true)
[ -z "$stray" ] || fail "the package holds files outside the game's places:
$stray"
# The same data as the install, file for file.
(cd "$prefix/share/sunnyward" && find . -type f | sed 's|^\./|./usr/share/sunnyward/|' | sort) >"$tmp/installed"
grep '^\./usr/share/sunnyward/.*[^/]$' "$tmp/entries" | sort >"$tmp/packaged"
diff -u "$tmp/installed" "$tmp/packaged" || fail "the package's data differs from the install's"

dpkg-deb -x "$deb" "$tmp/unpacked"
no_machine_paths "the packaged game" "$tmp/unpacked/usr/bin/sunnyward" "$source" "$build"
no_machine_paths "the packaged window module" "$tmp/unpacked/usr/lib/sunnyward/sunnyward-window.so" "$source" "$build"
echo "install and package ok: $(basename "$deb")"
