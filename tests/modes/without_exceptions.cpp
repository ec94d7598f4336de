// Built without exceptions, this file has the stack's members of its own mode, which must never
// stand in for those of the file built with exceptions, whichever the linker meets first.
#include "stack.hpp"

int popAndTopWithoutExceptions()
{
    Stack<int> stack{1, 2};
    stack.pop();
    return stack.top();
}
