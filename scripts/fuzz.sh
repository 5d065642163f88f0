#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan into build-fuzz/ and runs
# each for FUZZ_SECONDS (default 30) from the seed corpus in tests/fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELLCOMM_SANITIZE=address -DVELLCOMM_BUILD_FUZZ=ON -DVELLCOMM_BUILD_GUI=OFF \
    -DVELLCOMM_BUILD_BENCH=OFF -DVELLCOMM_BUILD_TESTS=ON
cmake --build build-fuzz --target $(cd tests/fuzz && ls *Fuzz.cpp | sed 's/\.cpp$//')
for source in tests/fuzz/*Fuzz.cpp; do
    name=$(basename "$source" .cpp)
    work=build-fuzz/corpus/$name
    mkdir -p "$work"
    echo "== $name ($seconds s)"
    "build-fuzz/$name" -max_total_time="$seconds" -max_len=4096 "$work" "tests/fuzz/corpus/$name"
done
