#!/usr/bin/env bash
# Times whole `vellcomm-cli check` runs (lines and JSON) over the 100,000-row grid of
# bench/export_cli.sh, side by side with `vellcomm-cli export` of the same file (the same walk
# over the grid), and reports wall time, CPU time and peak resident memory, the best of five.
# Usage: bench/check_cli.sh [build-dir]
source "$(dirname "$0")/cli_common.sh"
rows=100000

survey_grid $rows "$work/survey.raw"
# The checks read the settings file: an empty one of their own, so the defaults hold.
export VELLCOMM_CONFIG="$work/VellComm.conf"

best_of_five "export --layout 1, $rows rows" "$cli" export --layout 1 "$work/survey.raw" -o "$work/out.txt"
best_of_five "check, $rows rows" "$cli" check "$work/survey.raw"
best_of_five "check --json, $rows rows" "$cli" check --json "$work/survey.raw"
