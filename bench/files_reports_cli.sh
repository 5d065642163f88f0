#!/usr/bin/env bash
# Times whole vellcomm-cli runs over 100,000-line files and reports wall time and peak resident
# memory: import (coordinate file read, grid written as Save writes it) and both reports (grid
# file read as Open reads it, report written). Usage: bench/files_reports_cli.sh [build-dir]
set -euo pipefail
build=${1:-build}
cli=$(realpath "$build/vellcomm-cli")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows=100000

awk -v n=$rows 'BEGIN { for (i = 1; i <= n; i++)
    printf "%d\tK%d\tCODE\t%.3f\t%.3f\t100.000\r\n", i, i, 5000 + i * 0.125, 3000 + i * 0.25 }' \
    > "$work/coords.txt"
awk -v n=$rows 'BEGIN { for (i = 1; i <= n; i++)
    printf "%s,P%d,%s,%d.1234,%d.5125,1.500,%d.250\r\n", (i % 2 ? "E" : "D"), i,
           (i % 7 ? "" : "TREE"), i % 360, i % 180, i % 1000 }' > "$work/grid.raw"

run() {
    local name=$1
    shift
    /usr/bin/time -f "$name: %e s wall, %M KiB peak RSS" "$cli" "$@" > /dev/null
}

run "baseline (--version)" --version
run "import --layout 5, $rows lines" import --layout 5 "$work/coords.txt" -o "$work/grid.txt"
run "report da, $rows rows" report da "$work/grid.raw" -o "$work/da.txt"
run "report angle, $rows rows" report angle "$work/grid.raw" -o "$work/angle.txt"
