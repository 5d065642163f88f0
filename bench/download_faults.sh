#!/usr/bin/env bash
# The download fault table, run many times against the stand-in: for each fault, how many runs,
# how many kept every record (or a byte-exact prefix where the transmission was cut), how many
# records were lost, and the exit codes seen. Needs build/vellcomm-cli and build/vell-instrument.
#   bash bench/download_faults.sh [RUNS]        (default 20; send-at-once runs 5x RUNS)
set -uo pipefail
cd "$(dirname "$0")/.."
cli=$PWD/build/vellcomm-cli
instrument=$PWD/build/vell-instrument
runs=${1:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VELLCOMM_CONFIG=$work/VellComm.conf
printf '[OtherSet]\nDefaultpath=%s/out\n' "$work" > "$VELLCOMM_CONFIG"
mkdir -p "$work/out"

records() {  # records N > file: N records, CR LF, then EOT
    for ((i = 1; i <= $1; i++)); do printf 'E,%d,PT%d,123.456,234.567,345.678\r\n' $i $i; done
    printf '\004'
}
start_instrument() {  # args...; sets dev and ipid (a loaded machine may take seconds)
    : > "$work/dev"
    "$instrument" "$@" > "$work/dev" 2>/dev/null &
    ipid=$!
    for _ in $(seq 500); do [ -s "$work/dev" ] && break; sleep 0.02; done
    dev=$(head -1 "$work/dev")
    if [ -z "$dev" ]; then
        echo "the stand-in did not start" >&2
        exit 1
    fi
}
row() { printf '%-28s %5s %9s %13s  %s\n' "$@"; }
row "fault" "runs" "kept" "records lost" "exit codes"

records 200 > "$work/long.bin"
for sig in INT TERM HUP QUIT USR1 ALRM KILL; do
    kept=0; lost=0; codes=""
    for ((r = 0; r < runs; r++)); do
        start_instrument --send-raw "$work/long.bin" --baud 19200 --pause 100 --linger 30
        rm -f "$work/out/s.raw"*
        "$cli" download --device "$dev" -o "$work/out/s.raw" > /dev/null 2>&1 &
        cpid=$!
        sleep "$(awk -v s=$RANDOM 'BEGIN { printf "%.3f", 0.3 + (s % 2200) / 1000 }')"
        kill -"$sig" $cpid; wait $cpid; code=$?
        codes="$codes $code"
        # A byte-exact prefix of what was sent: every record in it is whole or the last one cut.
        if [ -s "$work/out/s.raw.partial" ] && cmp -s "$work/out/s.raw.partial" <(head -c "$(stat -c %s "$work/out/s.raw.partial")" "$work/long.bin"); then
            kept=$((kept + 1))
        else
            lost=$((lost + 1))
        fi
        kill $ipid 2> /dev/null; wait $ipid 2> /dev/null
    done
    row "SIG$sig at a random point" $runs "$kept prefix" "$lost runs" "$(echo $codes | tr ' ' '\n' | sort | uniq -c | tr -s ' \n' ' ')"
done

records 60 > "$work/short.bin"
for baud in 115200 9600; do
    n=$((baud == 115200 ? runs * 5 : runs)); kept=0; lost=0; codes=""
    for ((r = 0; r < n; r++)); do
        start_instrument --send-raw "$work/short.bin" --send-at-once --baud $baud
        rm -f "$work/out/a.raw"*
        "$cli" download --device "$dev" -o "$work/out/a.raw" --timeout 5 > /dev/null 2>&1; code=$?
        codes="$codes $code"
        got=$(grep -c $'\r$' "$work/out/a.raw" 2> /dev/null || echo 0)
        if cmp -s "$work/out/a.raw" <(head -c -1 "$work/short.bin"); then kept=$((kept + 1)); fi
        lost=$((lost + 60 - got))
        wait $ipid 2> /dev/null
    done
    row "send at once, $baud baud" $n "$kept exact" "$lost" "$(echo $codes | tr ' ' '\n' | sort | uniq -c | tr -s ' \n' ' ')"
done

case_text() {  # name bytes expected-records expected-exit
    local name=$1 bytes=$2 want=$3 wantcode=$4 kept=0 lost=0 codes=""
    printf "$bytes" > "$work/case.bin"
    for ((r = 0; r < runs; r++)); do
        start_instrument --send-raw "$work/case.bin" --baud 0 --pause 100
        rm -f "$work/out/c.raw"*
        out=$("$cli" download --device "$dev" -o "$work/out/c.raw" --timeout 3 2> /dev/null); code=$?
        codes="$codes $code"
        got=$(echo "$out" | sed -n 's/^\([0-9]*\) records$/\1/p'); got=${got:-0}
        [ "$got" = "$want" ] && [ "$code" = "$wantcode" ] && kept=$((kept + 1))
        lost=$((lost + want - got))
        kill $ipid 2> /dev/null; wait $ipid 2> /dev/null
    done
    row "$name" $runs "$kept right" "$lost" "$(echo $codes | tr ' ' '\n' | sort | uniq -c | tr -s ' \n' ' ')"
}
case_text "leading EOT, 3 records" '\004E,1\r\nE,2\r\nE,3\r\n\004' 3 0
case_text "EOT alone" '\004' 0 1
case_text "CR-only line ends" 'E,1\rE,2\rE,3\r\004' 3 0
case_text "LF-only line ends" 'E,1\nE,2\nE,3\n\004' 3 0
case_text "records, EOT, bytes after" 'E,1\r\nE,2\r\n\004E,9\r\n' 2 0

kept=0; codes=""
for ((r = 0; r < runs; r++)); do
    start_instrument --send-raw "$work/short.bin" --baud 0 --pause 300
    cat "$dev" > /dev/null & catpid=$!
    sleep 0.2
    "$cli" download --device "$dev" -o "$work/out/r.raw" --timeout 3 > /dev/null 2> "$work/err"; code=$?
    codes="$codes $code"
    grep -q "In use by process $catpid (cat)" "$work/err" && [ $code = 1 ] && kept=$((kept + 1))
    kill $catpid $ipid 2> /dev/null; wait $catpid $ipid 2> /dev/null
done
row "second reader (cat)" $runs "$kept refused" "0" "$(echo $codes | tr ' ' '\n' | sort | uniq -c | tr -s ' \n' ' ')"

kept=0; lost=0; codes=""
for ((r = 0; r < runs; r++)); do
    rm -rf "$work/out"; mkdir -p "$work/out"
    start_instrument --send-raw "$work/short.bin" --baud 0 --pause 300; d1=$dev; p1=$ipid
    start_instrument --send-raw "$work/short.bin" --baud 0 --pause 300; d2=$dev; p2=$ipid
    "$cli" download --device "$d1" > /dev/null 2>&1 & c1=$!
    "$cli" download --device "$d2" > /dev/null 2>&1 & c2=$!
    wait $c1; e1=$?; wait $c2; e2=$?
    codes="$codes $e1 $e2"
    files=$(ls "$work/out"/*.raw 2> /dev/null | wc -l)
    [ "$files" = 2 ] && kept=$((kept + 1)) || lost=$((lost + 60))
    wait $p1 $p2 2> /dev/null
done
row "two downloads, same second" $runs "$kept pairs" "$lost" "$(echo $codes | tr ' ' '\n' | sort | uniq -c | tr -s ' \n' ' ')"

full=$work/full; data=$work/data
mkdir -p "$full" "$data"
if mount -t tmpfs -o size=16k tmpfs "$full" 2> /dev/null && mount -t tmpfs -o size=16k tmpfs "$data"; then
    head -c 1M /dev/zero > "$full/filler" 2> /dev/null; mkdir -p "$data/vellcomm/recovered"
    head -c 1M /dev/zero > "$data/filler" 2> /dev/null
    kept=0; codes=""; mkdir -p "$work/tmp"
    for ((r = 0; r < runs; r++)); do
        rm -f "$work/tmp"/*
        start_instrument --send-raw "$work/short.bin" --baud 0 --pause 100
        XDG_DATA_HOME=$data TMPDIR=$work/tmp "$cli" download --device "$dev" -o "$full/f.raw" > /dev/null 2>&1; code=$?
        codes="$codes $code"
        cmp -s "$work/tmp/"*.raw <(head -c -1 "$work/short.bin") && kept=$((kept + 1))
        wait $ipid 2> /dev/null
    done
    umount "$full" "$data"
    row "full disk + full recovery" $runs "$kept in TMPDIR" "$(( (runs - kept) * 60 ))" "$(echo $codes | tr ' ' '\n' | sort | uniq -c | tr -s ' \n' ' ')"
else
    row "full disk + full recovery" 0 "-" "-" "no tmpfs can be mounted here"
fi

printf 'P%d,1.000,2.000\r\n' $(seq 7) > "$work/list.txt"
kept=0; codes=""
for ((r = 0; r < (runs < 5 ? runs : 5); r++)); do
    start_instrument --receive "$work/got.bin"
    "$cli" upload --device "$dev" "$work/list.txt" > /dev/null 2>&1 & cpid=$!
    sleep 1.0; kill -INT $cpid; wait $cpid; code=$?
    codes="$codes $code"
    wait $ipid 2> /dev/null
    ! grep -q $'\004' "$work/got.bin" && [ $code = 1 ] && kept=$((kept + 1))
done
row "upload stopped midway" $((runs < 5 ? runs : 5)) "$kept no EOT" "-" "$(echo $codes | tr ' ' '\n' | sort | uniq -c | tr -s ' \n' ' ')"
