# Timed steps for the build and test scripts (sourced).
#   step "name" command args...   runs the command in the foreground, then prints "-- name: N s"
#   lane "name" command args...   runs the command in the background (a test run beside the next build),
#                                 its output kept; the block is printed whole once it has ended, at the
#                                 next step's end or by lanes_wait
#   lanes_wait                    waits for every lane and prints what is left
#   steps_summary                 prints every step's and lane's time and the total since the first step
# A failed step or lane ends the script with its status, after stopping the lanes still running and
# printing the times so far.
steps_started=${steps_started:-$SECONDS}
steps_done=()
lane_names=()
lane_pids=()
lane_printed=()
lane_dir=$(mktemp -d)
trap 'rm -rf "$lane_dir"' EXIT

steps_record() { steps_done+=("$(printf '%6d s  %s' "$1" "$2")"); }

steps_fail() {
    local name=$1 took=$2 status=$3
    local pid
    for pid in "${lane_pids[@]}"; do kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true; done
    steps_record "$took" "$name (FAILED)"
    steps_summary
    exit "$status"
}

step() {
    local name=$1; shift
    local started=$SECONDS status=0
    echo "== $name"
    "$@" || status=$?
    local took=$((SECONDS - started))
    if [ "$status" -ne 0 ]; then
        echo "-- $name: FAILED after $took s"
        steps_fail "$name" "$took" "$status"
    fi
    echo "-- $name: $took s"
    steps_record "$took" "$name"
    lanes_report
}

lane() {
    local name=$1; shift
    local index=${#lane_names[@]}
    lane_names+=("$name")
    lane_printed+=(0)
    # A process group of its own, so that a failure elsewhere can stop all of it.
    set -m
    (
        set +e
        started=$SECONDS
        "$@" >"$lane_dir/$index.log" 2>&1
        status=$?
        echo $((SECONDS - started)) >"$lane_dir/$index.took"
        # Last: its presence says the lane has ended.
        echo "$status" >"$lane_dir/$index.status.part" && mv "$lane_dir/$index.status.part" "$lane_dir/$index.status"
    ) &
    lane_pids+=($!)
    set +m
    echo "== $name: started beside the next steps"
}

# Prints the lanes that have ended since the last report; fails on a lane that failed.
lanes_report() {
    local index
    for index in "${!lane_names[@]}"; do
        [ "${lane_printed[$index]}" = 1 ] && continue
        [ -f "$lane_dir/$index.status" ] || continue
        lane_printed[$index]=1
        local name=${lane_names[$index]} status took
        status=$(cat "$lane_dir/$index.status")
        took=$(cat "$lane_dir/$index.took")
        echo "== $name (ran beside the steps above)"
        cat "$lane_dir/$index.log"
        if [ "$status" -ne 0 ]; then
            echo "-- $name: FAILED after $took s"
            steps_fail "$name" "$took" "$status"
        fi
        echo "-- $name: $took s"
        steps_record "$took" "$name"
    done
}

lanes_wait() {
    local pid
    for pid in "${lane_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    lanes_report
}

steps_summary() {
    echo "== time of each step"
    local line
    for line in "${steps_done[@]}"; do echo "$line"; done
    printf '%6d s  total (wall clock; lanes ran beside the steps)\n' "$((SECONDS - steps_started))"
}
