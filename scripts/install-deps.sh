#!/usr/bin/env bash
# Installs every Debian package the game, its tests, its benchmarks and its Debian package
# need. The one list of packages lives here; the play, test and package scripts call this
# when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libcli11-dev zlib1g-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev libcpp-httplib-dev
  xvfb xauth python3
  dpkg-dev binutils file appstream desktop-file-utils  # the package and its checks
  locales
  clang libclang-rt-14-dev
  emscripten binaryen wabt node-acorn chromium brotli librsvg2-bin  # the browser build and its tests
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
