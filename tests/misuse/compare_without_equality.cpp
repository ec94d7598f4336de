// Must not compile: stacks of items that have no == cannot be compared, and the error says why.
#include "stack.hpp"

struct NoEquality {};

bool same(const Stack<NoEquality>& a, const Stack<NoEquality>& b)
{
    return a == b;
}
