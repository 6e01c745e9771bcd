#!/usr/bin/env bash
# Times the prefix coder on 64 MiB of text-like and of binary data beside zstd -1 compressing
# the same files in the same run (the whole zstd process, output to /dev/null).
# Usage: bench/huffman/prefix_vs_zstd.sh [BUILD_DIR [benchmark options...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-bench}
shift || true

"$root/tools/deps.sh" zstd
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target huffman_prefix_bench --parallel 2
"$build/bench/huffman/huffman_prefix_bench" "$@"
