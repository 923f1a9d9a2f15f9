#!/bin/bash
# Instruction counts of one physics step, engine against the bare Box2D world, counted by
# callgrind (which, unlike the clock, a busy machine does not move): the mean of steps 301 to
# 400, once the crowd has formed.
#   bench/instructions.sh [BUILD_DIR] [AGENTS...]
set -euo pipefail
build=${1:-build-bench}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(500 2000)
if ! command -v valgrind >/dev/null; then
    echo "instructions: valgrind is not installed (apt-get install valgrind)" >&2
    exit 0
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {  # world agents
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$1.$2" \
        "$build/bench/physics_step" --counted "$1" --agents "$2" >/dev/null 2>&1
    awk '/^totals:/ {print $2}' "$out/$1.$2"
}
for n in "${counts[@]}"; do
    bare=$(count bare "$n")
    engine=$(count engine "$n")
    echo "instructions per step bare N=$n: $((bare / 100))"
    echo "instructions per step engine N=$n: $((engine / 100))"
    awk -v e="$engine" -v b="$bare" -v n="$n" 'BEGIN { printf "instructions ratio engine/bare N=%d: %.3f\n", n, e / b }'
done
