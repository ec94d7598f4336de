// Built without exceptions, this file has the stack's members of its own mode, which must never
// stand in for those of the file built with exceptions, whichever the linker meets first: neither
// the stack's own nor those of the vector of its records, which has no cleanup here.
#include "stack.hpp"
#include "throwing_item.hpp"

int popAndTopWithoutExceptions()
{
    Stack<int> stack{1, 2};
    stack.pop();
    return stack.top();
}

int pushWithoutExceptions()
{
    Stack<Throwing> stack;
    for (int i = 0; i < 3; ++i) {
        const Throwing item(i);
        stack.push(item);
    }
    return stack.top().value;
}
