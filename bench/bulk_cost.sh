#!/bin/sh
# Counts, under valgrind's callgrind, the instructions per item of the bulk rounds, of the
# push/top/pop cycle and of a loop over a view, built by any compiler with any flags and standard
# library: a run of 40 rounds of 1000 items less a run of none, so that neither the program's start
# nor its setting up is counted.
#   usage: bench/bulk_cost.sh [compiler and flags]   (by default: c++ -std=c++17 -O2)
#   e.g.:  bench/bulk_cost.sh clang++-14 -std=c++20 -O2 -stdlib=libc++
#          bench/bulk_cost.sh g++ -std=c++17 -O2 -DSTACK_CHECKED=1   (the checked mode)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ $# -gt 0 ] || set -- c++ -std=c++17 -O2
"$@" -I"$here/../include" "$here/bulk_count.cpp" -o "$work/bulk_count"

total() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$work/bulk_count" "$@" >/dev/null 2>&1
  callgrind_annotate "$work/out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}
perItem() {
  forty=$(total 40 "$@")
  none=$(total 0 "$@")
  awk "BEGIN { printf \"%.2f\", ($forty - $none) / 40000 }"
}
ratio() {
  awk "BEGIN { printf \"%.2f\", $1 / $2 }"
}

jobs="construct pushRange pushRangeWithRoom"
if [ "$("$work/bulk_count" fromRange)" = yes ]; then
  jobs="construct fromRange pushRange pushRangeWithRoom"
fi
echo "$*"
echo
echo "| items | range | work | Stack | std::vector or std::stack | Stack / std |"
echo "|---|---|---|--:|--:|--:|"
for kind in int string48; do
  for source in vector list singlePass; do
    for job in $jobs; do
      ours=$(perItem "$kind" "$source" "$job" Stack)
      theirs=$(perItem "$kind" "$source" "$job" std)
      echo "| $kind | $source | $job | $ours | $theirs | $(ratio "$ours" "$theirs") |"
    done
  done
  ours=$(perItem "$kind" - cycle Stack)
  theirs=$(perItem "$kind" - cycle std)
  echo "| $kind | | push, then top and pop | $ours | $theirs | $(ratio "$ours" "$theirs") |"
  ours=$(perItem "$kind" - read Stack)
  theirs=$(perItem "$kind" - read std)
  echo "| $kind | | a loop over fromBottom(), summed | $ours | $theirs | $(ratio "$ours" "$theirs") |"
done
