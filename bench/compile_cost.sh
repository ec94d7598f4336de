#!/bin/sh
# Counts, under valgrind's callgrind, the instructions a compiler spends on a small file that
# uses Stack<int>, against the same file written with std::stack<int, std::vector<int>>, and
# prints their ratio; with a Clang that builds C++20 modules, also the file that imports the
# stack. Then the same for a file of 200 item types, each pushed, emplaced, popped, compared,
# copied and pushed in bulk (many_types.sh), checked with -fsyntax-only: std::stack pushes in bulk
# with its own push_range where the library has one, else with a loop. Instruction counts repeat
# exactly, so a change to the header's cost shows however busy the machine is.
#   usage: bench/compile_cost.sh [COMPILER [FLAGS...]]   (default: g++ -std=c++17)
set -eu
include=$(cd "$(dirname "$0")/../include" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ $# -gt 0 ] || set -- g++ -std=c++17

# The same use of a stack in FILE, after INCLUDES, with the stack declared as TYPE.
writeUse() {
  sed "s|STACK_TYPE|$3|" >"$1" <<CODE
$2

int use(int n)
{
    STACK_TYPE s;
    for (int i = 0; i < n; ++i)
        s.push(i);
    const int top = s.top();
    s.pop();
    return top + static_cast<int>(s.size());
}
CODE
}
writeUse "$work/stack_use.cpp" '#include "stack.hpp"' 'Stack<int>'
writeUse "$work/std_use.cpp" "$(printf '#include <stack>\n#include <vector>')" \
  'std::stack<int, std::vector<int>>'

# Says on standard error what is counted next, as a count under callgrind takes a while.
step() { echo "-- counting $*" >&2; }

# Every instruction of the compiler's processes (driver, compiler proper, assembler).
instructions() {
  rm -f "$work"/callgrind.*
  valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$work/callgrind.%p" \
    "$@" >/dev/null 2>&1
  cat "$work"/callgrind.* | awk '/^summary:/ { total += $2 } END { printf "%.0f", total }'
}

step "the small file with Stack<int>"
stack=$(instructions "$@" -O0 -c -I"$include" "$work/stack_use.cpp" -o "$work/stack_use.o")
step "the small file with std::stack<int, std::vector<int>>"
std=$(instructions "$@" -O0 -c "$work/std_use.cpp" -o "$work/std_use.o")
awk -v a="$stack" -v b="$std" -v what="$*" \
  'BEGIN { printf "| %s | %.0f | %.0f | %.2f |\n", what, a, b, a / b }'

# With a Clang that builds C++20 modules, the same file importing the module, whose interface is
# compiled once beforehand, as a build compiles it once for all the files that import it.
if "$@" -O0 -I"$include" --precompile -x c++-module "$include/stack.cppm" -o "$work/stack.pcm" \
  2>/dev/null; then
  writeUse "$work/import_use.cpp" 'import stack;' 'Stack<int>'
  step "the small file with import stack;"
  module=$(instructions "$@" -O0 -c -fmodule-file=stack="$work/stack.pcm" "$work/import_use.cpp" \
    -o "$work/import_use.o")
  awk -v a="$module" -v b="$std" -v h="$stack" -v what="$*" \
    'BEGIN { printf "| %s, import stack; | %.0f | %.0f | %.2f (against the header: %.2f) |\n", what, a, b, a / b, a / h }'
fi

# The 200 item types: what the header costs per item type, where the templates' instantiations
# outweigh what the headers cost to read.
here=$(cd "$(dirname "$0")" && pwd)
printf '#include <stack>\n#ifndef __cpp_lib_containers_ranges\n#error\n#endif\n' >"$work/ranges.cpp"
if "$@" -fsyntax-only "$work/ranges.cpp" 2>/dev/null; then bulk=range; else bulk=loop; fi
"$here/many_types.sh" 200 stack >"$work/types_stack.cpp"
"$here/many_types.sh" 200 "$bulk" >"$work/types_std.cpp"
step "the file of 200 item types with Stack (the longest step: minutes)"
stack=$(instructions "$@" -fsyntax-only -I"$include" "$work/types_stack.cpp")
step "the file of 200 item types with std::stack"
std=$(instructions "$@" -fsyntax-only "$work/types_std.cpp")
awk -v a="$stack" -v b="$std" -v what="$*" -v bulk="$bulk" \
  'BEGIN { printf "| %s, 200 item types (std::stack with a %s) | %.0f | %.0f | %.2f |\n", what, bulk, a, b, a / b }'
