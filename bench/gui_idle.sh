#!/usr/bin/env bash
# What the window costs while it waits: starts `vellcomm` under xvfb-run with a settings file of
# its own, lets it settle, then reads its CPU time (every thread, from /proc/PID/stat) over
# SECONDS while another program opens a pseudo-terminal, holds it a second and closes it, every
# other second, as terminals and test runs do. With --stand-in, COM1 is mapped to a silent vell-instrument on a
# pseudo-terminal of its own. Prints the CPU seconds and the share of one core.
# Usage: bench/gui_idle.sh [build-dir] [seconds] [--stand-in]
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
standIn=${3:-}
work=$(mktemp -d)
pids=()
app=""
xvfb=""
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2> /dev/null || true
    done
    # Once the window has gone, xvfb-run takes its X server down itself.
    [ -n "$app" ] && kill "$app" 2> /dev/null || true
    [ -n "$xvfb" ] && wait "$xvfb" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export VELLCOMM_CONFIG=$work/VellComm.conf
: > "$VELLCOMM_CONFIG"
if [ "$standIn" = --stand-in ]; then
    "$build/vell-instrument" --send-raw /dev/null --pause 600000 > "$work/instrument" &
    pids+=($!)
    for _ in $(seq 50); do
        [ -s "$work/instrument" ] && break
        sleep 0.1
    done
    printf '[Ports]\nCOM1=%s\n' "$(head -1 "$work/instrument")" > "$VELLCOMM_CONFIG"
fi

xvfb-run -a -s "-screen 0 1280x800x24" bash -c '"$0" & echo $! > "$1"; wait' \
    "$build/vellcomm" "$work/pid" > /dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/pid" ] && break
    sleep 0.1
done
app=$(cat "$work/pid")
sleep 10  # start-up done

python3 -c '
import os, pty, time
while True:
    master, slave = pty.openpty()
    time.sleep(1)
    os.close(master)
    os.close(slave)
    time.sleep(1)
' &
pids+=($!)

ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "GUI waiting %d s: %.2f s CPU, %.3f%% of one core\n", s, t / hz, 100 * t / hz / s }'
