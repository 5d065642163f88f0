#!/usr/bin/env bash
# Runs every 1,000,000-record vellcomm-cli command side by side with the floor
# (bench/floor/floor.cpp: read in 1 MiB blocks, split, from_chars every number, to_chars three a
# line, write as many bytes as the command wrote), interleaved, best of three by CPU time, and
# prints each command's CPU time, the floor's, their ratio and both peak resident sizes.
# Needs a build with -DVELLCOMM_BUILD_BENCH=ON (for build/vellcomm-floor).
# Usage: bench/floor_cli.sh [build-dir] [rows] [pattern]; a pattern (grep -E) runs only the
# commands whose names match it, e.g. "plan" or "export --layout [56]".
source "$(dirname "$0")/cli_common.sh"
floor=$(realpath "$build/vellcomm-floor")
rows=${2:-1000000}
only=${3:-}

survey_grid "$rows" "$work/survey.raw"
awk -v n="$rows" 'BEGIN { for (i = 1; i <= n; i++)
    printf "%d\tK%d\tCODE\t%.3f\t%.3f\t100.000\r\n", i, i, 5000 + i * 0.125, 3000 + i * 0.25 }' \
    > "$work/coords.txt"
awk -v n="$rows" 'BEGIN { for (i = 1; i <= n; i++)
    printf "%s,P%d,%s,%d.1234,%d.5125,1.500,%d.250\r\n", (i % 2 ? "E" : "D"), i,
           (i % 7 ? "" : "TREE"), i % 360, i % 180, i % 1000 }' > "$work/report.raw"

# A run's "CPU peak" (user + system seconds, peak RSS in KiB).
measure() {
    /usr/bin/time -o "$work/time" -f "%U %S %M" "$@" > /dev/null 2>&1
    awk '{ printf "%.2f %d\n", $1 + $2, $3 }' "$work/time"
}

# Outputs that need a projected system get one; the grid's numbers are metres in any system.
crs=()
if "$cli" --help 2>&1 | grep -q -- '--crs'; then crs=(--crs EPSG:32633); fi

printf '%-30s %9s %9s %7s %12s %12s\n' command "CPU s" "floor s" ratio "peak KiB" "floor KiB"
compare() {
    local name=$1 input=$2 output=$3
    shift 3
    if [ -n "$only" ] && ! grep -qE -- "$only" <<< "$name"; then return; fi
    "$@" > /dev/null 2>&1 || { printf '%-30s failed: %s\n' "$name" "$*"; return; }
    local bytes best_cpu="" best_rss="" floor_cpu="" floor_rss=""
    bytes=$(stat -c %s "$output")
    for _ in 1 2 3; do
        local cpu rss
        read -r cpu rss < <(measure "$@")
        if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
            best_cpu=$cpu best_rss=$rss
        fi
        read -r cpu rss < <(measure "$floor" "$input" "$work/floor.out" "$bytes")
        if [ -z "$floor_cpu" ] || awk -v a="$cpu" -v b="$floor_cpu" 'BEGIN { exit !(a < b) }'; then
            floor_cpu=$cpu floor_rss=$rss
        fi
    done
    printf '%-30s %9s %9s %7s %12s %12s\n' "$name" "$best_cpu" "$floor_cpu" \
        "$(awk -v a="$best_cpu" -v b="$floor_cpu" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else printf "-" }')" \
        "$best_rss" "$floor_rss"
}

for layout in 1 2 3 4 5 6 csv landxml; do
    compare "export --layout $layout" "$work/survey.raw" "$work/out" \
        "$cli" export --layout "$layout" "$work/survey.raw" -o "$work/out"
done
for layout in geojson; do
    compare "export --layout $layout" "$work/survey.raw" "$work/out" \
        "$cli" export --layout "$layout" "${crs[@]}" "$work/survey.raw" -o "$work/out"
done
compare "report da" "$work/report.raw" "$work/out" "$cli" report da "$work/report.raw" -o "$work/out"
compare "report angle" "$work/report.raw" "$work/out" "$cli" report angle "$work/report.raw" -o "$work/out"
compare "import --layout 5" "$work/coords.txt" "$work/out" "$cli" import --layout 5 "$work/coords.txt" -o "$work/out"
compare "plan PNG" "$work/survey.raw" "$work/out.png" "$cli" plan "$work/survey.raw" -o "$work/out.png"
compare "plan SVG" "$work/survey.raw" "$work/out.svg" "$cli" plan "$work/survey.raw" -o "$work/out.svg"
