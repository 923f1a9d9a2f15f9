#!/bin/bash
# How long the first `make play` takes to build the game from a fresh clone of this commit,
# the packages being installed: configure and build the game alone as the Makefile does, on
# 3 jobs and without a compiler cache; then the size of build/.
#   bench/first_build.sh [JOBS]
set -euo pipefail
jobs=${1:-3}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$src" "$work/clone"
cd "$work/clone"
build_type=$(sed -n 's/^BUILD_TYPE *?= *//p' Makefile)
start=$(date +%s.%N)
CCACHE_DISABLE=1 cmake -S . -B build -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
CCACHE_DISABLE=1 cmake --build build -j "$jobs" --target deadtown >/dev/null
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v j="$jobs" 'BEGIN { printf "first_play_build_seconds (%d jobs): %.0f\n", j, e - s }'
echo "first_play_build_dir_mb: $(du -sm build | cut -f1)"
echo "first_play_build_goal_seconds: 120"
