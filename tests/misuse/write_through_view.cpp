// Must not compile: a view reads the items, and only top() gives one to change.
#include "stack.hpp"

void change(const Stack<int>& stack)
{
    stack.fromBottom()[0] = 1;
}
