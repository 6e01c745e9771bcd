#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (offscreen: no display needed) under the
# locale users have, ru_RU.UTF-8 (made by the build in build/locales), the
# installation into a temporary prefix among them, and the window tests once more and the
# programs end to end on virtual X displays of their own (tools/with_display.sh, labels xcb
# and e2e); builds the Debian package and checks it
# with lintian; then the codec cores' tests in a build without Qt (build-core/), the hand-over
# between the decoding and the writing thread in such a build under ThreadSanitizer
# (build-tsan/), then the
# same tests as first again under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/),
# and each fuzz target for FUZZ_SECONDS seconds (default 60; 0 skips fuzzing) in a build of
# the codec cores alone, without Qt (build-fuzz/).
# Every build treats compiler warnings as errors, and a build that yields no tests fails.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

"$root/tools/build.sh" "$root/build" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$root/build" --no-tests=error --output-on-failure --parallel "$(nproc)" --timeout 600

# The Debian package of that build, checked by lintian (quick: nothing is compiled again).
"$root/tools/package.sh" "$root/build"

# The codec cores alone: they and their tests must build and pass without Qt.
"$root/tools/build.sh" "$root/build-core" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DZQ_WITH_QT=OFF -DZQ_BUILD_BENCH=OFF
echo "Tests of the codec cores, built without Qt:"
ctest --test-dir "$root/build-core" --no-tests=error --output-on-failure --parallel "$(nproc)" --timeout 600

# The threads that decompression runs, under ThreadSanitizer: the hand-over between them, and
# the decoding through it whole, cancelled, refused and with its writer failing.
"$root/tools/build.sh" "$root/build-tsan" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DZQ_WITH_QT=OFF -DZQ_BUILD_BENCH=OFF \
  -DZQ_SANITIZE_THREAD=ON
echo "The hand-over between threads under ThreadSanitizer:"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir "$root/build-tsan" --no-tests=error --output-on-failure \
  --parallel "$(nproc)" --timeout 600 -R '^HandOver'

# Sanitizers. The options are set before building too: the build lists each test program's
# tests by running it. Leaks are errors, except inside Qt's and fontconfig's own libraries,
# which keep some caches until the process ends (tools/lsan-suppressions.txt).
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/tools/build.sh" "$root/build-asan" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DZQ_SANITIZE=ON -DZQ_BUILD_BENCH=OFF
echo "Tests under AddressSanitizer and UndefinedBehaviorSanitizer:"
ctest --test-dir "$root/build-asan" --no-tests=error --output-on-failure --parallel "$(nproc)" --timeout 900

seconds=${FUZZ_SECONDS:-60}
if [ "$seconds" -gt 0 ]; then
  "$root/tools/fuzz.sh" "$seconds"
fi
