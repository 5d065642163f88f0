#!/usr/bin/env bash
# Times whole `vellcomm-cli export` runs over a 100,000-row grid file in every layout and in the
# GeoJSON, LandXML and CSV outputs, and reports wall time, CPU time and peak resident memory (the
# best of five runs each). One grid is a survey as a download leaves it; a second file holds
# 100,000 plain points. A run includes reading the grid file as the Open button does.
# Usage: bench/export_cli.sh [build-dir]
source "$(dirname "$0")/cli_common.sh"
rows=100000

survey_grid $rows "$work/survey.raw"
awk -v n=$rows 'BEGIN { for (i = 1; i <= n; i++)
    printf "B,%d,FENCE,%.3f,%.3f,101.275\r\n", i, 3000 + (i % 991) * 0.419,
           5000 + (i % 997) * 0.731 }' > "$work/points.raw"

best_of_five "baseline (--version)" "$cli" --version
for input in survey points; do
    for layout in 1 2 3 4 5 6 geojson landxml csv; do
        # GeoJSON is longitude and latitude: it needs a coordinate system (bench/geo_cli.sh
        # times the GIS files).
        best_of_five "export --layout $layout, $rows rows ($input)" \
            "$cli" export --layout "$layout" --crs EPSG:32633 "$work/$input.raw" -o "$work/out"
    done
done
