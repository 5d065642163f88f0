#!/usr/bin/env bash
# Times whole vellcomm-cli runs over 100,000-line files and reports wall time, CPU time and peak
# resident memory (the best of five runs): import (coordinate file read, grid written as Save
# writes it) and both reports (grid file read as Open reads it, report written).
# Usage: bench/files_reports_cli.sh [build-dir]
source "$(dirname "$0")/cli_common.sh"
rows=100000

awk -v n=$rows 'BEGIN { for (i = 1; i <= n; i++)
    printf "%d\tK%d\tCODE\t%.3f\t%.3f\t100.000\r\n", i, i, 5000 + i * 0.125, 3000 + i * 0.25 }' \
    > "$work/coords.txt"
awk -v n=$rows 'BEGIN { for (i = 1; i <= n; i++)
    printf "%s,P%d,%s,%d.1234,%d.5125,1.500,%d.250\r\n", (i % 2 ? "E" : "D"), i,
           (i % 7 ? "" : "TREE"), i % 360, i % 180, i % 1000 }' > "$work/grid.raw"

best_of_five "baseline (--version)" "$cli" --version
best_of_five "import --layout 5, $rows lines" "$cli" import --layout 5 "$work/coords.txt" -o "$work/grid.txt"
best_of_five "report da, $rows rows" "$cli" report da "$work/grid.raw" -o "$work/da.txt"
best_of_five "report angle, $rows rows" "$cli" report angle "$work/grid.raw" -o "$work/angle.txt"
