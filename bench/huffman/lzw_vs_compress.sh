#!/usr/bin/env bash
# Times the LZW coder beside the compress tool (ncompress) on 64 MiB of text-like and of
# binary data in one run, and prints our time as a share of compress's: wall time and CPU
# time (user + system; the fairer figure on a busy machine). Targets: encoding at most 0.5
# of compress, decoding below 1.0 of compress -d on compress's own output.
#
# Usage: bench/huffman/lzw_vs_compress.sh [BUILD_DIR] [REPETITIONS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
repetitions=${2:-5}

"$root/tools/deps.sh" ncompress cmake make g++ libbenchmark-dev
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target huffman_lzw_bench --parallel 2 >/dev/null

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
# Repetitions are interleaved at random, so that both coders meet the same load of a shared
# machine; the medians are compared.
"$build/bench/huffman/huffman_lzw_bench" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$csv"

awk -F, '
  NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i } next }
  {
    name = $1; gsub(/"/, "", name)
    if (name !~ /_median$/) next
    sub(/\/real_time_median$/, "", name)
    wall[name] = $(col["real_time"]); cpu[name] = $(col["cpu_ms"])
  }
  END {
    split("text binary", kinds, " ")
    printf "%-7s %-7s %10s %10s %10s %10s %7s %7s\n", "data", "step", "LZW wall", "LZW cpu", "tool wall", "tool cpu", "wall", "cpu"
    for (k = 0; k <= 1; k++) {
      ours = "LZWEncode/" k; tool = "compress/" k
      printf "%-7s %-7s %8.0fms %8.0fms %8.0fms %8.0fms %7.2f %7.2f\n", kinds[k + 1], "encode", wall[ours], cpu[ours], wall[tool], cpu[tool], wall[ours] / wall[tool], cpu[ours] / cpu[tool]
      ours = "LZWDecode/" k; tool = "compress-d/" k
      printf "%-7s %-7s %8.0fms %8.0fms %8.0fms %8.0fms %7.2f %7.2f\n", kinds[k + 1], "decode", wall[ours], cpu[ours], wall[tool], cpu[tool], wall[ours] / wall[tool], cpu[ours] / cpu[tool]
    }
  }' "$csv"
