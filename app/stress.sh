#!/usr/bin/env bash
# Load check of the program, not part of CI: runs tessary RUNS times (default 20) one after the other on
# one fresh data folder, while every core runs a busy loop. Every run must succeed and report its level
# (won or lost), and the balance must count every reported level exactly: the sum of the points each run
# says it was awarded, read back by one more run at the end.
#   app/stress.sh [path/to/tessary]     RUNS, POINTS_PER_LEVEL (default 10), KEEP (keep the run folder)
# PARALLEL=N runs N at a time; the backend's store is made for that, but the preference file and the
# media cache of one data folder expect one program at a time.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tessary=${1:-$root/build/app/tessary}
runs=${RUNS:-20}
parallel=${PARALLEL:-1}
points=${POINTS_PER_LEVEL:-10}
[ -x "$tessary" ] || { echo "stress: no tessary at $tessary (build it first: TARGETS=tessary bash scripts/build build)"; exit 2; }

work=$(mktemp -d)
# The project's configuration, with a period large enough for every run's level to count.
cp -r "$root/config" "$work/config"
sed -i -e "s/\"maxPartyPower\": [0-9]*/\"maxPartyPower\": $runs/" \
    -e "s/\"periodMaximum\": [0-9]*/\"periodMaximum\": $((runs * points))/" "$work/config/development.json"
busy=()
stop() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    [ -n "${KEEP:-}" ] && echo "stress: kept $work" || rm -rf "$work"
}
trap stop EXIT
for _ in $(seq "$(nproc)"); do
    bash -c 'while :; do :; done' &
    busy+=($!)
done

run() {
    local n=$1
    if "$tessary" --config "$work/config" --data "$work/data" >"$work/run-$n.out" 2>"$work/run-$n.err"; then
        echo ok >"$work/run-$n.status"
    else
        echo "failed ($?)" >"$work/run-$n.status"
    fi
}

echo "stress: $runs runs of $tessary, $parallel at a time, $(nproc) busy loops"
started=0
while [ "$started" -lt "$runs" ]; do
    pids=()
    for _ in $(seq "$parallel"); do
        [ "$started" -lt "$runs" ] || break
        started=$((started + 1))
        run "$started" &
        pids+=($!)
    done
    wait "${pids[@]}"
done

successes=0
expected=0
for n in $(seq "$runs"); do
    # Every level the run reports counts, a lost one too (it is reported with what it was awarded).
    awarded=$(sed -n -E 's/^level (won|lost): ([0-9]+) points awarded$/\2/p' "$work/run-$n.out")
    if [ "$(cat "$work/run-$n.status")" = ok ] && [ "$(printf '%s\n' "$awarded" | grep -c .)" -eq 1 ]; then
        successes=$((successes + 1))
        expected=$((expected + awarded))
    else
        echo "run $n: $(cat "$work/run-$n.status"), levels reported: $(printf '%s\n' "$awarded" | grep -c .)"
        tail -n 3 "$work/run-$n.out" "$work/run-$n.err"
    fi
done

# One more run reads the balance all the others left.
"$tessary" --config "$work/config" --data "$work/data" >"$work/final.out" 2>"$work/final.err"
balance=$(sed -n 's/^points before the level: //p' "$work/final.out")
echo "stress: $successes of $runs runs succeeded; balance $balance, expected $expected"
[ "$successes" -eq "$runs" ] && [ "$balance" = "$expected" ]
