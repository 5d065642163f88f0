#!/usr/bin/env bash
# Times whole `vellcomm-cli export` runs over a 100,000-row grid file in every layout and in the
# GeoJSON, LandXML and CSV outputs, and reports wall time and peak resident memory (the best of
# five runs each). The grid mixes a
# station every 50 rows, B and A points and measurements, as a download leaves it; a second
# file holds 100,000 plain points. A run includes reading the grid file as the Open button does.
# Usage: bench/export_cli.sh [build-dir]
set -euo pipefail
build=${1:-build}
cli=$(realpath "$build/vellcomm-cli")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rows=100000

awk -v n=$rows 'BEGIN { for (i = 1; i <= n; i++) {
    x = 3000 + (i % 991) * 0.419; y = 5000 + (i % 997) * 0.731
    if (i % 5 == 0)       printf "B,%d,FENCE,%.3f,%.3f,101.275\r\n", i, x, y
    else if (i % 50 == 1) printf "C,%d,STN,%.3f,%.3f,102.350,1.550\r\n", i, x, y
    else if (i % 5 == 1)  printf "A,%d,%.3f,%.3f,100.900\r\n", i, x, y
    else printf "E,%d,TOPO,%.4f,%.4f,1.500,%.3f\r\n", i, 85 + (i % 100) * 0.1, (i * 7) % 360,
                10 + (i % 300) }}' > "$work/survey.raw"
awk -v n=$rows 'BEGIN { for (i = 1; i <= n; i++)
    printf "B,%d,FENCE,%.3f,%.3f,101.275\r\n", i, 3000 + (i % 991) * 0.419,
           5000 + (i % 997) * 0.731 }' > "$work/points.raw"

best_of_five() {
    local name=$1
    shift
    local best=""
    for _ in 1 2 3 4 5; do
        local line
        line=$( { /usr/bin/time -f "%e %M" "$@" > /dev/null; } 2>&1 | tail -1)
        if [ -z "$best" ] || awk -v a="${line% *}" -v b="${best% *}" 'BEGIN { exit !(a < b) }'; then
            best=$line
        fi
    done
    printf '%-44s %6s s wall  %7s KiB peak RSS\n' "$name" "${best% *}" "${best#* }"
}

best_of_five "baseline (--version)" "$cli" --version
for input in survey points; do
    for layout in 1 2 3 4 5 6 geojson landxml csv; do
        best_of_five "export --layout $layout, $rows rows ($input)" \
            "$cli" export --layout "$layout" "$work/$input.raw" -o "$work/out"
    done
done
