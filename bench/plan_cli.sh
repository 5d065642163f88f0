#!/usr/bin/env bash
# Times whole `vellcomm-cli plan` runs (PNG and SVG, 1600x1200) over the 100,000-row grid of
# bench/export_cli.sh, side by side with `vellcomm-cli export` of the same file, and reports wall
# time, CPU time (user + system: what the run costs even on a busy machine) and peak resident
# memory, the best of five runs by wall time.
# Usage: bench/plan_cli.sh [build-dir]
source "$(dirname "$0")/cli_common.sh"
rows=100000

survey_grid $rows "$work/survey.raw"

best_of_five "export --layout 1, $rows rows" "$cli" export --layout 1 "$work/survey.raw" -o "$work/out.txt"
best_of_five "export --layout 6 (DXF), $rows rows" "$cli" export --layout 6 "$work/survey.raw" -o "$work/out.dxf"
best_of_five "plan PNG, $rows rows" "$cli" plan "$work/survey.raw" -o "$work/plan.png"
best_of_five "plan SVG, $rows rows" "$cli" plan "$work/survey.raw" -o "$work/plan.svg"
best_of_five "plan PNG --no-labels, $rows rows" "$cli" plan --no-labels "$work/survey.raw" -o "$work/plan.png"
