#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz/, a build of the codec cores alone (no Qt), and runs each for a while, one after
# another.
# Usage: tools/fuzz.sh [SECONDS_PER_TARGET [TARGET...]]   (default 60 seconds, every target)
# FUZZ_FLAGS adds libFuzzer options, e.g. FUZZ_FLAGS=-len_control=0 to try long inputs at once.
#
# Each run starts from the seeds in fuzz/corpus/<target>/ plus what earlier runs on this
# machine found (build-fuzz/corpus/<target>/, not kept in the repository). A crash, leak,
# timeout or out-of-memory is saved as fuzz-out/<target>/<kind>-<hash>; the script then
# prints it and exits with failure after the remaining targets have run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=${ZQ_FUZZ_BUILD:-$root/build-fuzz}
out=$root/fuzz-out

# The fuzzers need only the codec cores: the build has no Qt, no tests and no benchmarks.
"$root/tools/deps.sh" clang libclang-rt-14-dev
"$root/tools/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$(command -v clang++)" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DZQ_WITH_QT=OFF -DZQ_BUILD_FUZZERS=ON -DZQ_BUILD_TESTS=OFF -DZQ_BUILD_BENCH=OFF

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/*_fuzzer; do
    [ -x "$exe" ] && targets+=("$(basename "$exe" _fuzzer)")
  done
  if [ ${#targets[@]} -eq 0 ]; then
    echo "No fuzz targets in $build/fuzz/: the build made none." >&2
    exit 1
  fi
fi

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
printf '%-14s %12s %8s %8s %8s  %s\n' target executions exec/s cov ft findings
for target in "${targets[@]}"; do
  exe=$build/fuzz/${target}_fuzzer
  corpus=$build/corpus/$target
  mkdir -p "$corpus" "$out/$target"
  log=$out/$target/last-run.log
  status=0
  # Every input must finish well under a second and stay within what its size justifies:
  # 2 s is a hang, one allocation past 512 MiB or 2 GiB in all is out of memory. Inputs past
  # 64 KiB add time, not new paths: every format here is read front to back.
  "$exe" "$corpus" "$root/fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=2 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/$target/" ${FUZZ_FLAGS:-} >"$log" 2>&1 || status=$?
  # The last status line: "#N  DONE  cov: C ft: F corp: ... exec/s: E ..."
  line=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  execs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$line")
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$line")
  ft=$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$line")
  rate=$(sed -nE 's/.*exec\/s: ([0-9]+).*/\1/p' <<<"$line")
  if [ "$status" -ne 0 ]; then
    printf '%-14s %12s %8s %8s %8s  %s\n' "$target" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "FAILED (see $log)"
    grep -E 'ERROR|SUMMARY|check failed|Test unit written' "$log" | head -n 8 | sed 's/^/    /'
    failed+=("$target")
  else
    printf '%-14s %12s %8s %8s %8s  %s\n' "$target" "${execs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" none
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (inputs and logs in $out/)"
  exit 1
fi
