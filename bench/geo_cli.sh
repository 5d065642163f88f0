#!/usr/bin/env bash
# Times whole `vellcomm-cli export` runs of 100,000 points into the files for GIS programs:
# GeoJSON (every point transformed to WGS 84 by PROJ), GeoPackage and Shapefile (through GDAL, in
# the project's system and in the local grid) and KML (GDAL, transformed); CSV as the baseline
# of reading the grid and walking the points. Best of five runs each: wall time, CPU time, peak
# resident memory.
# Usage: bench/geo_cli.sh [build-dir]
source "$(dirname "$0")/cli_common.sh"
rows=100000
export VELLCOMM_CONFIG="$work/settings.conf"  # no stored system: --crs says it

# Points of a site in UTM zone 33N (near Graz), coded with no line (TREE); the same points as
# line work: fences of 100 points each (FENCE ST starts the next).
awk -v n=$rows 'BEGIN { for (i = 1; i <= n; i++)
    printf "B,%d,TREE,%.3f,%.3f,365.275\r\n", i, 5214000 + (i % 991) * 0.419,
           533000 + (i % 997) * 0.731 }' > "$work/points.raw"
sed 's/,TREE,/,FENCE,/; 1~100s/,FENCE,/,FENCE ST,/' "$work/points.raw" > "$work/lines.raw"

best_of_five "baseline (--version)" "$cli" --version
best_of_five "csv, $rows points" "$cli" export --layout csv "$work/points.raw" -o "$work/out.csv"
for crs in EPSG:32633 local; do
    for layout in geojson gpkg shp kml; do
        if [ "$crs" = local ] && { [ "$layout" = geojson ] || [ "$layout" = kml ]; }; then
            continue  # refused: no place on the earth
        fi
        best_of_five "$layout --crs $crs, $rows points" \
            "$cli" export --layout "$layout" --crs "$crs" "$work/points.raw" -o "$work/out.$layout"
    done
done
for layout in geojson gpkg kml; do
    best_of_five "$layout --crs EPSG:32633, $rows points in 1000 lines" \
        "$cli" export --layout "$layout" --crs EPSG:32633 "$work/lines.raw" -o "$work/lines.$layout"
done
ls -l "$work"/out.* "$work"/lines.* | awk '{ printf "%12d bytes  %s\n", $5, $NF }'
