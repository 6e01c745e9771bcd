#!/usr/bin/env bash
# Builds the Debian package of both programs (zqpack_VERSION_ARCH.deb in the build folder)
# from a Release build, then checks it with lintian: an error fails, warnings are shown.
# Usage: tools/package.sh [BUILD_DIR]   (default build/, the build ./run.sh and ./test.sh use)
# Install it with:  sudo apt install ./build/zqpack_*.deb   remove it with:  sudo apt remove zqpack
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

# dpkg-shlibdeps (dpkg-dev) finds the libraries; CPack tells binaries by file(1).
"$root/tools/deps.sh" dpkg-dev file lintian
"$root/tools/build.sh" "$build"
cache=$build/CMakeCache.txt
if grep -q '^ZQ_SANITIZE:BOOL=ON' "$cache" || ! grep -qE '^CMAKE_BUILD_TYPE:STRING=(Release|RelWithDebInfo|MinSizeRel)$' "$cache"; then
  echo "$build is not a plain optimised build: package a Release build without sanitizers." >&2
  exit 1
fi

rm -f "$build"/zqpack_*.deb
cmake --build "$build" --target package >"$build/package.log" 2>&1 || { cat "$build/package.log" >&2; exit 1; }
deb=$(ls "$build"/zqpack_*.deb)
echo "Built $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends

# lintian refuses no user but says it should not run as root; its verdict is the same. Its
# remarks below warnings (-I) are shown too, to be read, not to fail on.
lintian --fail-on error --info --display-info "$deb"
echo "lintian found no error in $(basename "$deb")."
