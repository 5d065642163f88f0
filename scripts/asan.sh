#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan into build-asan/ and runs every test, the GUI
# tests offscreen. Any memory error or undefined behaviour fails the test that meets it.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLCOMM_SANITIZE=address \
    -DVELLCOMM_BUILD_BENCH=OFF
cmake --build build-asan
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 ${UBSAN_OPTIONS:-}"
(cd build-asan && ctest --output-on-failure -j2)
