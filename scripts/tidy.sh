#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks in .clang-tidy over our sources, through build/'s
# compile_commands.json (built first: the GUI sources need their generated headers). Any finding
# fails. Arguments narrow it to paths matching the given regular expressions, e.g.
# `scripts/tidy.sh src/transfer/`; TIDY_JOBS (default 2) runs that many at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh > /dev/null
patterns=("$@")
if ((${#patterns[@]} == 0)); then
    patterns=("^$PWD/(src|tests|tools|bench)/")
fi
# Only our findings are shown: the counts of those suppressed in system headers are noise.
# The compile commands are GCC's: clang passes over the GCC-only warning options among them.
run-clang-tidy-14 -p build -quiet -j "${TIDY_JOBS:-2}" -extra-arg=-Wno-unknown-warning-option \
    "${patterns[@]}" 2>&1 |
    { grep -v -E '^[0-9]+ warnings? generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter' ||
        true; }
echo "clang-tidy: no findings"
