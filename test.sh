#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen: no display needed);
# then the same tests again under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/),
# and each fuzz target for FUZZ_SECONDS seconds (default 60; 0 skips fuzzing).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

"$root/tools/build.sh" "$root/build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)" --timeout 600

# Sanitizers. The options are set before building too: the build lists each test program's
# tests by running it. Leaks are errors, except inside Qt's and fontconfig's own libraries,
# which keep some caches until the process ends (tools/lsan-suppressions.txt).
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/tools/build.sh" "$root/build-asan" -DZQ_SANITIZE=ON -DZQ_BUILD_BENCH=OFF
echo "Tests under AddressSanitizer and UndefinedBehaviorSanitizer:"
ctest --test-dir "$root/build-asan" --output-on-failure --parallel "$(nproc)" --timeout 900

seconds=${FUZZ_SECONDS:-60}
if [ "$seconds" -gt 0 ]; then
  "$root/tools/fuzz.sh" "$seconds"
fi
