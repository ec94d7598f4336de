#!/bin/sh
# Counts, under valgrind's callgrind, the instructions per item of the steady fill-then-drain of
# 1000 items. Unlike a time, the count is the same on every run of the same program, whatever else
# the machine is doing, so it tells a real change from noise.
#   usage: bench/count_instructions.sh build/bench/bench/stack_bench
set -eu
bench=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions per item of the steady benchmark kind/pushes/implementation at 1000 items.
count() {
  # With no minimum time the benchmark runs a single round of 1000 items.
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect='*::fillDrain<*' \
    "$bench" --benchmark_filter="^steady/$1/1000\$" --benchmark_min_time=0 >/dev/null 2>&1
  callgrind_annotate "$work/out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); printf "%.1f", $1 / 1000 }'
}

ratio() {
  awk "BEGIN { printf \"%.2f\", $1 / $2 }"
}

echo "| items | pushes | Stack | unchecked records | std::stack (vector) | std::stack (deque) | Stack / vector | Stack / deque |"
echo "|---|---|--:|--:|--:|--:|--:|--:|"
for kind in int string8 string48; do
  for pushes in lvalue rvalue; do
    stack=$(count "$kind/$pushes/Stack")
    unchecked=$(count "$kind/$pushes/unchecked")
    vector=$(count "$kind/$pushes/vector")
    deque=$(count "$kind/$pushes/deque")
    echo "| $kind | $pushes | $stack | $unchecked | $vector | $deque | $(ratio "$stack" "$vector") | $(ratio "$stack" "$deque") |"
  done
done

echo
# Taking an item out: popValue() against moving top() out into an item of its own, then pop().
echo "| items | Stack popValue | Stack top and pop | std::stack (vector) top and pop | popValue / Stack top and pop | popValue / std::stack | Stack emplace | std::stack (vector) emplace | Stack / std::stack emplace |"
echo "|---|--:|--:|--:|--:|--:|--:|--:|--:|"
for kind in int string8 string48; do
  popValue=$(count "$kind/rvalue/Stack.popValue")
  topPop=$(count "$kind/rvalue/Stack.takeTop")
  vectorTopPop=$(count "$kind/rvalue/vector.takeTop")
  emplace=$(count "$kind/lvalue/Stack.emplace")
  vectorEmplace=$(count "$kind/lvalue/vector.emplace")
  echo "| $kind | $popValue | $topPop | $vectorTopPop | $(ratio "$popValue" "$topPop") | $(ratio "$popValue" "$vectorTopPop") | $emplace | $vectorEmplace | $(ratio "$emplace" "$vectorEmplace") |"
done

# A table of one implementation against another, for each kind of item and push:
#   against ROW ROW' HEADING HEADING'
against() {
  echo "| items | pushes | $3 | $4 | $3 / $4 |"
  echo "|---|---|--:|--:|--:|"
  for kind in int string8 string48; do
    for pushes in lvalue rvalue; do
      first=$(count "$kind/$pushes/$1")
      second=$(count "$kind/$pushes/$2")
      echo "| $kind | $pushes | $first | $second | $(ratio "$first" "$second") |"
    done
  done
}

echo
# Over std::pmr::vector, each array from a monotonic buffer resource of its own.
against Stack.pmr vector.pmr "Stack (pmr)" "std::stack (pmr vector)"
echo
# Against std::stack over std::vector built with the standard library's own checks.
against Stack checked Stack "checked std::stack (vector)"
