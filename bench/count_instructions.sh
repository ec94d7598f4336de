#!/bin/sh
# Counts, under valgrind's callgrind, the instructions per item of the steady fill-then-drain of
# 1000 items. Unlike a time, the count is the same on every run of the same program, whatever else
# the machine is doing, so it tells a real change from noise.
#   usage: bench/count_instructions.sh build/bench/bench/stack_bench
set -eu
bench=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "| items | pushes | Stack | unchecked records | std::stack (vector) | std::stack (deque) | Stack / vector | Stack / deque |"
echo "|---|---|--:|--:|--:|--:|--:|--:|"
for kind in int string8 string48; do
  for pushes in lvalue rvalue; do
    row="| $kind | $pushes"
    for stack in Stack unchecked vector deque; do
      # With no minimum time the benchmark runs a single round of 1000 items.
      valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect='*::fillDrain<*' \
        "$bench" --benchmark_filter="^steady/$kind/$pushes/$stack/1000\$" --benchmark_min_time=0 \
        >/dev/null 2>&1
      count=$(callgrind_annotate "$work/out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); printf "%.1f", $1 / 1000 }')
      eval "count_$stack=\$count"
      row="$row | $count"
    done
    # shellcheck disable=SC2154 # set through eval above
    row="$row | $(awk "BEGIN { printf \"%.2f | %.2f\", $count_Stack / $count_vector, $count_Stack / $count_deque }") |"
    echo "$row"
  done
done
