#!/bin/bash
# Start-up: from the program's start to its first frame shown, headless and in a window
# (under Xvfb), five runs each with min / median / max, as the game's own --timings
# reports it and as the whole run (start to exit, one frame) takes from outside. Each run
# starts from an empty data directory, as a first start does.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
only=
if [ "${1:-}" = --window-only ]; then  # run again by itself inside xvfb-run
    only=window
    shift
fi
build=${1:-build-bench}
runs=${2:-5}
game="$build/app/deadtown"
[ -x "$game" ] || { echo "startup: no $game (build it first)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

now_ms() { date +%s%N | awk '{ printf "%.1f", $1 / 1e6 }'; }

# min / median / max of the numbers in a file, one a line.
stats() {
    sort -g "$1" | awk '{ v[NR] = $1 } END { printf "%.1f / %.1f / %.1f ms", v[1], v[int((NR + 1) / 2)], v[NR] }'
}

# One mode: NAME then the game's arguments (a run of one frame).
measure() {
    local name=$1
    shift
    : >"$out/$name.first"
    : >"$out/$name.whole"
    for i in $(seq "$runs"); do
        rm -rf "$out/data"
        local t0 t1
        t0=$(now_ms)
        "$game" "$@" --frames 1 --timings --data-dir "$out/data" >/dev/null 2>"$out/$name.log" || true
        t1=$(now_ms)
        awk '/first frame shown/ { print $4 }' "$out/$name.log" >>"$out/$name.first"
        awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", b - a }' >>"$out/$name.whole"
    done
    if [ ! -s "$out/$name.first" ]; then
        echo "startup $name: no first frame ($(tail -n 1 "$out/$name.log"))"
        return
    fi
    echo "startup $name: first frame shown $(stats "$out/$name.first") (min/median/max of $runs); whole one-frame run $(stats "$out/$name.whole")"
    sed 's/^/  /' "$out/$name.log" | grep -E '^\s+(start-up|  )' || true
}

if [ "$only" = window ]; then
    measure window
    exit 0
fi
measure headless --headless
if command -v xvfb-run >/dev/null; then
    # One X server for all the window's runs, so its own start is not counted.
    xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" bash "$0" --window-only "$build" "$runs"
else
    echo "startup window: xvfb-run is not installed (apt-get install xvfb)"
fi

if command -v valgrind >/dev/null; then
    rm -rf "$out/data"
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" "$game" --headless --frames 1 --data-dir "$out/data" \
        >/dev/null 2>&1 || true
    awk '/^totals:/ { print "startup instructions headless, start to exit of one frame: " $2 }' "$out/cg"
fi
