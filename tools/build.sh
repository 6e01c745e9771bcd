#!/usr/bin/env bash
# Installs the build's packages, configures build/ once and builds incrementally.
# Usage: tools/build.sh [BUILD_DIR [extra cmake -D options...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true

"$root/tools/deps.sh" cmake make g++ pkg-config qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev fonts-dejavu-core \
  libgtest-dev libgmock-dev libbenchmark-dev

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
