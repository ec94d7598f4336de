#!/bin/sh
# Counts, under valgrind's callgrind, the instructions per item of the steady fill-then-drain of
# 1000 items, of the bulk rows and of the push/top/pop cycle. Unlike a time, a count hardly moves
# from run to run, whatever else the machine is doing (by tens of instructions in a run of
# thousands of items, from where the heap's blocks fall), so it tells a real change from noise.
#   usage: bench/count_instructions.sh build/bench/bench/stack_bench [steady|bulk]
# With a second argument it prints that part alone: the steady rounds, or the bulk rows and the
# cycle.
set -eu
bench=$1
part=${2:-all}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions of the functions that TOGGLE names while the benchmark rows FILTER run once.
instructions() {
  # With no minimum time each row runs a single iteration.
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="$2" \
    "$bench" --benchmark_filter="$1" --benchmark_min_time=0 >/dev/null 2>&1
  callgrind_annotate "$work/out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

# Instructions per item of the steady benchmark kind/pushes/implementation: one round of 1000
# items, on a stack that has held them before.
count() {
  awk "BEGIN { printf \"%.1f\", $(instructions "^steady/$1/1000\$" '*::fillDrain<*') / 1000 }"
}

# Instructions per item of the bulk row kind/source.work/implementation: 40 rounds of 1000 items
# less the same row with none, so that neither the program's start nor the row's setting up
# (its items, and the round before the timed ones) is counted.
bulkCount() {
  forty=$(instructions "^bulk/$1/40\$" '*::bulk<*')
  none=$(instructions "^bulk/$1/0\$" '*::bulk<*')
  awk "BEGIN { printf \"%.2f\", ($forty - $none) / 40000 }"
}

# The same for the push/top/pop cycle of kind/implementation.
cycleCount() {
  forty=$(instructions "^cycle/$1/40\$" '*::cycle<*')
  none=$(instructions "^cycle/$1/0\$" '*::cycle<*')
  awk "BEGIN { printf \"%.2f\", ($forty - $none) / 40000 }"
}

ratio() {
  awk "BEGIN { printf \"%.2f\", $1 / $2 }"
}

if [ "$part" != bulk ]; then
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

fi

if [ "$part" != steady ]; then
echo
# Building a stack from a range and push_range, against std::vector doing the same, which is what
# std::stack<T, std::vector<T>>'s constructors and push_range do on their vector.
jobs="construct pushRange pushRangeWithRoom"
if "$bench" --benchmark_list_tests=true | grep -q '^bulk/int/vector.fromRange/'; then
  jobs="construct fromRange pushRange pushRangeWithRoom"
fi
echo "| items | range | work | Stack | std::vector (std::stack's container) | Stack / vector |"
echo "|---|---|---|--:|--:|--:|"
for kind in int string48; do
  for source in vector list singlePass; do
    for job in $jobs; do
      stack=$(bulkCount "$kind/$source.$job/Stack")
      vector=$(bulkCount "$kind/$source.$job/vector")
      echo "| $kind | $source | $job | $stack | $vector | $(ratio "$stack" "$vector") |"
    done
  done
  stack=$(cycleCount "$kind/Stack")
  std=$(cycleCount "$kind/std")
  echo "| $kind | | push, then top and pop (std::stack) | $stack | $std | $(ratio "$stack" "$std") |"
done
fi
