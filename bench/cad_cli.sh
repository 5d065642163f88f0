#!/usr/bin/env bash
# Times whole `vellcomm-cli export --layout dxf-cad` runs (the DXF for CAD: code table, line work,
# blocks with attributes) over 100,000 coded points, beside layout 6 (the plain DXF) of the same
# file, and reports wall time, CPU time and peak resident memory, the best of five runs.
# Usage: bench/cad_cli.sh [build-dir]
source "$(dirname "$0")/cli_common.sh"
rows=100000

# A station every 100 rows; then, in each ten rows, three points of five parallel fences
# (FENCE1..FENCE5), a building of four corners (BLDG ST starts each, the code closes it), a
# kerb ended every hundred rows, a tree and a measured spot height.
awk -v n=$rows 'BEGIN { for (i = 1; i <= n; i++) {
    x = 3000 + (i % 991) * 0.419; y = 5000 + (i % 997) * 0.731; k = i % 10
    if (i % 100 == 1)   printf "C,%d,STN,%.3f,%.3f,102.350,1.550\r\n", i, x, y
    else if (k <= 2)    printf "B,%d,FENCE%d,%.3f,%.3f,101.275\r\n", i, int(i / 10) % 5 + 1, x, y
    else if (k == 3)    printf "B,%d,BLDG ST,%.3f,%.3f,101.5\r\n", i, x, y
    else if (k <= 6)    printf "B,%d,BLDG,%.3f,%.3f,101.5\r\n", i, x, y
    else if (k == 7)    printf "B,%d,KERB%s,%.3f,%.3f,100.9\r\n", i, (i % 100 == 97) ? " END" : "", x, y
    else if (k == 8)    printf "B,%d,TREE,%.3f,%.3f,101\r\n", i, x, y
    else printf "E,%d,SPOT,%.4f,%.4f,1.500,%.3f\r\n", i, 85 + (i % 100) * 0.1, (i * 7) % 360,
                10 + (i % 300) }}' > "$work/coded.raw"

best_of_five "export --layout 6 (DXF), $rows rows" "$cli" export --layout 6 "$work/coded.raw" -o "$work/plain.dxf"
best_of_five "export --layout dxf-cad, $rows rows" "$cli" export --layout dxf-cad "$work/coded.raw" -o "$work/cad.dxf"
"$cli" export --layout dxf-cad "$work/coded.raw" -o "$work/cad.dxf" > /dev/null
printf '%-46s %6s MB (layout 6: %s MB), %s polylines\n' "dxf-cad file" \
    "$(( $(stat -c %s "$work/cad.dxf") / 1000000 ))" "$(( $(stat -c %s "$work/plain.dxf") / 1000000 ))" \
    "$(grep -c '^POLYLINE' "$work/cad.dxf")"
