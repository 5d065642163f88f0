#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder given as $BUILD_DIR), a warning in
# our own code failing the build.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLCOMM_WERROR=ON "$@"
cmake --build "$build_dir"
