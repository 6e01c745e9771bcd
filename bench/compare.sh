#!/usr/bin/env bash
# rle's file commands against real compressors on the same files, in one table.
#
#   bench/compare.sh [-n RUNS] [-s MIB] [-t TOOLS_FILE]
#
# For a text-like, a binary and a run-heavy file of MIB MiB (64 by default), each tool of
# TOOLS_FILE (bench/compare_tools.txt: rle first, then gzip -1, zstd -1, compress) packs the
# file and unpacks it again, as whole processes, file to file, RUNS times after one warm-up
# (5 by default), all tools in turn within each round so that they share the machine's
# drift. Every restored file is compared with the original. The table shows the packed
# size, the median wall and CPU (user + system) times, rle's time divided by each tool's
# (below 1: rle is faster) and the peak memory of the largest process. Wall time includes
# waiting for the disk: our programs flush their output to disk before naming it, so every
# other tool's command is followed by a flush of its output file (timed_sync) for the same
# durability; the huffman table shows each row's flush apart as well.
# Text and binary files come from this machine's own documentation and programs when
# there are enough, else they are generated. Data and scratch files live in bench/out/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=5
mib=64
tools_file="$root/bench/compare_tools.txt"
build="${BUILD_DIR:-$root/build}"
while getopts "n:s:t:h" option; do
  case "$option" in
    n) runs=$OPTARG ;;
    s) mib=$OPTARG ;;
    t) tools_file=$OPTARG ;;
    *) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
  esac
done

"$root/tools/deps.sh" cmake make g++ pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev \
  libbenchmark-dev gzip zstd ncompress

# Build just the programs (Release), sharing build/ with run.sh and test.sh.
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
targets=(rle)
grep -q '^huffman:' <(cmake --build "$build" --target help 2>/dev/null | sed 's/^\.\.\. //') && targets+=(huffman)
cmake --build "$build" --target "${targets[@]}" --parallel "$(nproc)" >/dev/null
export RLE="$build/rle/rle" HUFFMAN="$build/huffman/huffman"

out="$root/bench/out"
data="$out/data"
work="$out/work"
mkdir -p "$data" "$work"
size=$((mib * 1048576))

gen="$out/make_bench_data"
if [ ! -x "$gen" ] || [ "$root/bench/make_bench_data.cpp" -nt "$gen" ] || [ "$root/bench/bench_data.h" -nt "$gen" ]; then
  g++ -O2 -std=c++20 -I"$root" "$root/bench/make_bench_data.cpp" -o "$gen"
fi
measure="$out/measure_process"
if [ ! -x "$measure" ] || [ "$root/bench/measure_process.cpp" -nt "$measure" ]; then
  g++ -O2 -std=c++20 "$root/bench/measure_process.cpp" -o "$measure"
fi
export SYNC="$out/timed_sync"
if [ ! -x "$SYNC" ] || [ "$root/bench/timed_sync.cpp" -nt "$SYNC" ]; then
  g++ -O2 -std=c++20 "$root/bench/timed_sync.cpp" -o "$SYNC"
fi

# Regular files under the given folders, in name order, identical contents once.
machine_files() {
  find "$@" -type f -size +0 "${name_filter[@]}" -print0 2>/dev/null |
    sort -z | xargs -0 -r md5sum 2>/dev/null | awk '!seen[$1]++ { print substr($0, 35) }'
}

# make_data NAME KIND FOLDER...: NAME of exactly $size bytes, from the machine's files under
# the folders as far as they go, the rest generated. Prints where the bytes came from.
make_data() {
  local name=$1 kind=$2
  shift 2
  local file="$data/$name" origin="$data/$name.origin"
  if [ ! -f "$file" ] || [ "$(stat -c %s "$file")" -ne "$size" ] || [ ! -f "$origin" ]; then
    local machine=0
    if [ $# -gt 0 ]; then
      (set +o pipefail; machine_files "$@" | tr '\n' '\0' | xargs -0 -r cat 2>/dev/null | head -c "$size") >"$file.tmp"
      machine=$(stat -c %s "$file.tmp")
    else
      : >"$file.tmp"
    fi
    if [ "$machine" -lt "$size" ]; then
      "$gen" "$kind" "$((size - machine))" - >>"$file.tmp"
    fi
    mv "$file.tmp" "$file"
    if [ "$machine" -ge "$size" ]; then
      echo "this machine's files" >"$origin"
    elif [ "$machine" -gt 0 ]; then
      echo "$((machine / 1048576)) MiB this machine's files, rest generated" >"$origin"
    else
      echo "generated" >"$origin"
    fi
  fi
  cat "$origin"
}

declare -a files origins
name_filter=(\( -name '*.txt' -o -name '*.html' -o -name '*.md' -o -name '*.rst' -o -name 'copyright'
             -o -name 'README*' -o -name '*.py' -o -name '*.pm' -o -name '*.pl' -o -name '*.h' \))
files+=(text); origins+=("$(make_data text text /usr/share/doc /usr/share/common-licenses /usr/share/perl* /usr/lib/python3* /usr/include)")
name_filter=()
files+=(binary); origins+=("$(make_data binary binary /usr/bin /usr/sbin /usr/lib/x86_64-linux-gnu)")
files+=(runs); origins+=("$(make_data runs runs)")

# The tools: name | compress | decompress, comments and blank lines skipped.
declare -a tool_names=() tool_packs=() tool_unpacks=()
while IFS='|' read -r name pack unpack; do
  name=$(echo "$name" | sed 's/^ *//; s/ *$//')
  [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
  # Ours flush before naming; the others are flushed after they end.
  if [ "${#tool_names[@]}" -gt 0 ]; then
    pack="$pack && \"\$SYNC\" \"\$PACKED\""; unpack="$unpack && \"\$SYNC\" \"\$BACK\""
  fi
  tool_names+=("$name"); tool_packs+=("$pack"); tool_unpacks+=("$unpack")
done <"$tools_file"

# run_timed COMMAND RESULT_FILE: appends "wall_ms cpu_ms peak_kib exit_status" of one run to
# RESULT_FILE and the time its output took to flush (ms) to RESULT_FILE.flush.
run_timed() {
  local before=0
  [ -f "$2.flush" ] && before=$(wc -l <"$2.flush")
  ZQ_FLUSH_LOG="$2.flush" "$measure" "$1" 2>"$work/stderr" >>"$2"
  [ "$2" = /dev/null ] && return
  # A run that flushed nothing (or twice) counts as one flush of its total.
  local after
  after=$(wc -l <"$2.flush" 2>/dev/null || echo 0)
  if [ "$after" -ne $((before + 1)) ]; then
    { head -n "$before" "$2.flush" 2>/dev/null; tail -n $((after - before)) "$2.flush" 2>/dev/null | awk '{ s += $1 } END { printf "%.1f\n", s }'; } >"$2.flush.tmp"
    mv "$2.flush.tmp" "$2.flush"
  fi
}

# time_tools FILE TAG NAMES PACKS UNPACKS SIZES: for the data file FILE and the tools of the
# arrays named NAMES, PACKS and UNPACKS (a name, a pack and an unpack command each), one
# warm-up round that checks every round trip and puts the packed sizes into the array named
# SIZES, then $runs rounds of all tools in turn, each tool's timings appended to
# $work/INDEX.pack.TAG and $work/INDEX.unpack.TAG. Stops the script when a tool fails to
# restore the file.
declare -a packed_sizes
time_tools() {
  local file=$1 tag=$2 round t
  local -n names=$3 packs=$4 unpacks=$5 sizes=$6
  export IN="$data/$file"
  rm -f "$work"/*."$tag" "$work"/*."$tag".flush
  sizes=()
  for ((round = 0; round <= runs; round++)); do
    for t in "${!names[@]}"; do
      export PACKED="$work/$file.$tag$t.packed" BACK="$work/$file.$tag$t.back"
      rm -f "$PACKED" "$BACK"
      if [ "$round" -eq 0 ]; then
        run_timed "${packs[$t]}" /dev/null
        run_timed "${unpacks[$t]}" /dev/null
        if ! cmp -s "$IN" "$BACK"; then
          echo "FAILED: ${names[$t]} did not restore $file: $(head -c 300 "$work/stderr")" >&2
          exit 1
        fi
        sizes[$t]=$(stat -c %s "$PACKED")
      else
        run_timed "${packs[$t]}" "$work/$t.pack.$tag"
        run_timed "${unpacks[$t]}" "$work/$t.unpack.$tag"
      fi
    done
  done
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_of() { awk -v c="$1" '{ print $c }' "$2"; }

printf 'rle against real compressors: %d MiB files, median of %d runs after a warm-up, whole processes, file to file\n' "$mib" "$runs"
printf 'machine: %s cores, load %s\n' "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '\n%-7s %-9s %7s | %-27s | %-27s | %s\n' '' '' '' '          pack' '         unpack' 'peak MiB'
printf '%-7s %-9s %7s | %7s %6s %6s %6s | %7s %6s %6s %6s | %5s %6s\n' file tool packed% \
  wall_ms cpu_ms rle/x rle/x wall_ms cpu_ms rle/x rle/x pack unpack
printf '%-7s %-9s %7s | %7s %6s %6s %6s | %7s %6s %6s %6s | %5s %6s\n' '' '' '' '' '' wall cpu '' '' wall cpu '' ''
verdicts=()
for index in "${!files[@]}"; do
  file=${files[$index]}
  time_tools "$file" times tool_names tool_packs tool_unpacks packed_sizes
  ours_pack=$(column_of 1 "$work/0.pack.times" | median)
  ours_unpack=$(column_of 1 "$work/0.unpack.times" | median)
  ours_pack_cpu=$(column_of 2 "$work/0.pack.times" | median)
  ours_unpack_cpu=$(column_of 2 "$work/0.unpack.times" | median)
  for t in "${!tool_names[@]}"; do
    pack_ms=$(column_of 1 "$work/$t.pack.times" | median)
    unpack_ms=$(column_of 1 "$work/$t.unpack.times" | median)
    pack_cpu=$(column_of 2 "$work/$t.pack.times" | median)
    unpack_cpu=$(column_of 2 "$work/$t.unpack.times" | median)
    pack_peak=$(column_of 3 "$work/$t.pack.times" | sort -n | tail -n 1)
    unpack_peak=$(column_of 3 "$work/$t.unpack.times" | sort -n | tail -n 1)
    awk -v f="$file" -v n="${tool_names[$t]}" -v s="${packed_sizes[$t]}" -v size="$size" \
        -v p="$pack_ms" -v u="$unpack_ms" -v op="$ours_pack" -v ou="$ours_unpack" \
        -v pc="$pack_cpu" -v uc="$unpack_cpu" -v opc="$ours_pack_cpu" -v ouc="$ours_unpack_cpu" \
        -v pp="$pack_peak" -v up="$unpack_peak" 'BEGIN {
      printf "%-7s %-9s %7.1f | %7.0f %6.0f %6.2f %6.2f | %7.0f %6.0f %6.2f %6.2f | %5.0f %6.0f\n",
             f, n, 100 * s / size, p, pc, op / p, opc / pc, u, uc, ou / u, ouc / uc, pp / 1024, up / 1024 }'
    if [ "${tool_names[$t]}" = "zstd -1" ]; then
      verdicts+=("$(awk -v f="$file" -v op="$ours_pack" -v ou="$ours_unpack" -v p="$pack_ms" -v u="$unpack_ms" 'BEGIN {
        printf "%s: wall time: rle pack %s than zstd -1 (%.2f), rle unpack %s than zstd -d (%.2f)", f,
               op < p ? "faster" : "SLOWER", op / p, ou < u ? "faster" : "SLOWER", ou / u }')")
      verdicts+=("$(awk -v f="$file" -v op="$ours_pack_cpu" -v ou="$ours_unpack_cpu" -v p="$pack_cpu" -v u="$unpack_cpu" 'BEGIN {
        printf "%s: CPU time:  rle pack %s than zstd -1 (%.2f), rle unpack %s than zstd -d (%.2f)", f,
               op < p ? "faster" : "SLOWER", op / p, ou < u ? "faster" : "SLOWER", ou / u }')")
    fi
    if [ "$t" -eq 0 ]; then
      limit=$((3 * size / 1024 + 65536))
      peak=$((pack_peak > unpack_peak ? pack_peak : unpack_peak))
      verdicts+=("$(awk -v f="$file" -v peak="$peak" -v limit="$limit" 'BEGIN {
        printf "%s: rle peak memory %.0f MiB %s 3 x file + 64 MiB = %.0f MiB", f, peak / 1024,
               peak <= limit ? "within" : "OVER", limit / 1024 }')")
    fi
  done
  rm -f "$work/$file".*
done

printf '\ndata: '
for index in "${!files[@]}"; do printf '%s: %s; ' "${files[$index]}" "${origins[$index]}"; done
printf '\n'
printf '%s\n' "${verdicts[@]}"

# huffman's three methods on the same files against the same tools: a second table.
if [ -x "$HUFFMAN" ] && [ -f "$root/bench/compare_huffman.sh" ]; then
  source "$root/bench/compare_huffman.sh"
fi
