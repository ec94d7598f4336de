#!/bin/sh
# Writes a C++ file that uses a stack of each of N item types, as a program with many kinds of
# items does: each pushed, emplaced, popped, compared, copied and pushed in bulk. The header's
# cost per item type is what compile_cost.sh counts with it.
#   usage: bench/many_types.sh N stack|loop|range
#     stack  Stack<T>, with push_range
#     loop   std::stack<T, std::vector<T>>, its items pushed in bulk by a loop
#     range  std::stack<T, std::vector<T>>, with its own push_range (C++23)
set -eu
count=$1
kind=$2
case $kind in
stack) printf '#include "stack.hpp"\n\n' ;;
loop | range) printf '#include <stack>\n#include <vector>\n\n' ;;
*) echo "many_types.sh: the kind is stack, loop or range, not $kind" >&2; exit 2 ;;
esac
i=0
while [ "$i" -lt "$count" ]; do
  cat <<CODE
struct Item$i {
    int value;
    friend bool operator==(const Item$i& a, const Item$i& b) { return a.value == b.value; }
    friend bool operator<(const Item$i& a, const Item$i& b) { return a.value < b.value; }
};
CODE
  case $kind in
  stack) echo "using Stack$i = Stack<Item$i>;" ;;
  *) echo "using Stack$i = std::stack<Item$i, std::vector<Item$i>>;" ;;
  esac
  cat <<CODE
bool use$i(const std::vector<Item$i>& items)
{
    Stack$i stack;
    stack.push(items.front());
    stack.emplace(Item$i{$i});
    stack.pop();
    const Stack$i copy = stack;
CODE
  case $kind in
  loop) printf '    for (const Item%s& item : items)\n        stack.push(item);\n' "$i" ;;
  *) echo "    stack.push_range(items);" ;;
  esac
  cat <<CODE
    return copy == stack || copy < stack || stack.top().value == $i;
}

CODE
  i=$((i + 1))
done
