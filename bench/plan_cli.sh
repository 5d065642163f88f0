#!/usr/bin/env bash
# Times whole `vellcomm-cli plan` runs (PNG and SVG, 1600x1200) over the 100,000-row grid of
# bench/export_cli.sh, side by side with `vellcomm-cli export` of the same file, and reports wall
# time, CPU time (user + system: what the run costs even on a busy machine) and peak resident
# memory, the best of five runs by wall time.
# Usage: bench/plan_cli.sh [build-dir]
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

best_of_five() {
    local name=$1
    shift
    local best=""
    for _ in 1 2 3 4 5; do
        local line
        line=$( { /usr/bin/time -f "%e %U %S %M" "$@" > /dev/null; } 2>&1 | tail -1)
        if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then
            best=$line
        fi
    done
    read -r wall user sys rss <<< "$best"
    printf '%-40s %6s s wall %6.2f s CPU %8s KiB peak RSS\n' "$name" "$wall" \
        "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" "$rss"
}

best_of_five "export --layout 1, $rows rows" "$cli" export --layout 1 "$work/survey.raw" -o "$work/out.txt"
best_of_five "export --layout 6 (DXF), $rows rows" "$cli" export --layout 6 "$work/survey.raw" -o "$work/out.dxf"
best_of_five "plan PNG, $rows rows" "$cli" plan "$work/survey.raw" -o "$work/plan.png"
best_of_five "plan SVG, $rows rows" "$cli" plan "$work/survey.raw" -o "$work/plan.svg"
best_of_five "plan PNG --no-labels, $rows rows" "$cli" plan --no-labels "$work/survey.raw" -o "$work/plan.png"
