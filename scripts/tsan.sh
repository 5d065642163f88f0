#!/usr/bin/env bash
# Builds the engines, their tests and the transfer tests with ThreadSanitizer into build-tsan/
# and runs them all.
# Any data race report fails the run (tests/tsan-suppressions.txt names the one report inside a
# library we do not build, GDAL's driver registration).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLCOMM_SANITIZE=thread \
    -DVELLCOMM_BUILD_GUI=OFF -DVELLCOMM_BUILD_BENCH=OFF
cmake --build build-tsan
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan-suppressions.txt ${TSAN_OPTIONS:-}"
(cd build-tsan && ctest --output-on-failure -j2)
