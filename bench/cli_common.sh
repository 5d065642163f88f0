# Shared by the whole-run benchmarks of vellcomm-cli: sourced, not run.
# Sets `cli` (the program in the build folder given as $1, default build) and `work` (a temporary
# folder removed on exit), and offers the survey grid they time and the best-of-five timer.
set -euo pipefail
build=${1:-build}
cli=$(realpath "$build/vellcomm-cli")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# survey_grid ROWS FILE: a grid file as a download leaves it: a station every 50 rows, B and A
# points and measurements.
survey_grid() {
    awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) {
        x = 3000 + (i % 991) * 0.419; y = 5000 + (i % 997) * 0.731
        if (i % 5 == 0)       printf "B,%d,FENCE,%.3f,%.3f,101.275\r\n", i, x, y
        else if (i % 50 == 1) printf "C,%d,STN,%.3f,%.3f,102.350,1.550\r\n", i, x, y
        else if (i % 5 == 1)  printf "A,%d,%.3f,%.3f,100.900\r\n", i, x, y
        else printf "E,%d,TOPO,%.4f,%.4f,1.500,%.3f\r\n", i, 85 + (i % 100) * 0.1, (i * 7) % 360,
                    10 + (i % 300) }}' > "$2"
}

# best_of_five NAME COMMAND...: runs the command five times and prints the fastest run's wall
# time, CPU time (user + system: what the run costs even on a busy machine) and peak resident
# memory.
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
    local wall user sys rss
    read -r wall user sys rss <<< "$best"
    printf '%-46s %6s s wall %6.2f s CPU %8s KiB peak RSS\n' "$name" "$wall" \
        "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')" "$rss"
}
