#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs the tests there (all of them, or those whose names match the regex given):
#
#     scripts/sanitize.sh                 # the whole suite (long: about an hour on two cores)
#     scripts/sanitize.sh 'hostile|qellib|platform'
#
# Any sanitizer report fails its test. Not part of ./test.sh, which stays within CI's time.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQEL_ASAN=ON -DQEL_BUILD_BENCH=OFF \
    ${QEL_CMAKE_ARGS:-}
cmake --build build-asan -j"$(nproc)"
cd build-asan
# Leaks are not checked: Qt and the dynamic loader keep allocations of their own until exit.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Sanitized code runs several times slower: tests with time limits of their own scale them.
export QEL_TEST_TIMEOUT_SCALE=5
regex=()
if [ $# -gt 0 ]; then regex=(-R "$1"); fi
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 1800 "${regex[@]}"
