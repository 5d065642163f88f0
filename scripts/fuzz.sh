#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan into build-fuzz/ and runs
# each for FUZZ_SECONDS (default 30) from the seed corpus in tests/fuzz/corpus/<target>/.
# FUZZ_PARALLEL=1 runs all targets at once at the lowest priority, each logging to
# build-fuzz/logs/<target>.log; FUZZ_TARGETS="A B" picks targets.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
targets=${FUZZ_TARGETS:-$(cd tests/fuzz && ls *Fuzz.cpp | sed 's/\.cpp$//')}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLCOMM_SANITIZE=address -DVELLCOMM_BUILD_FUZZ=ON -DVELLCOMM_BUILD_GUI=OFF \
    -DVELLCOMM_BUILD_BENCH=OFF -DVELLCOMM_BUILD_TESTS=ON
cmake --build build-fuzz --target $targets
mkdir -p build-fuzz/logs
pids=()
for name in $targets; do
    work=build-fuzz/corpus/$name
    mkdir -p "$work"
    run=("build-fuzz/$name" -max_total_time="$seconds" -max_len=4096
         -artifact_prefix="build-fuzz/logs/$name-" "$work" "tests/fuzz/corpus/$name")
    if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
        nice -n 19 "${run[@]}" >"build-fuzz/logs/$name.log" 2>&1 &
        pids+=($!)
    else
        echo "== $name ($seconds s)"
        "${run[@]}"
    fi
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit $status
