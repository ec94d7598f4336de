// Built without exceptions: the failed check ends the program, its message written at once.
#include "stack.hpp"

int main()
{
    const Stack<int> stack;
    return stack.top();
}
