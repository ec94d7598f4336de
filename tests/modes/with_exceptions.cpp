// Linked with a file built without exceptions, in either order: the error thrown here is caught.
#include "stack.hpp"

#include <cstdio>

int popAndTopWithoutExceptions();

int main() // NOLINT(bugprone-exception-escape): a failure ends the check, as it should
{
    const int top = popAndTopWithoutExceptions();
    Stack<int> stack{top};
    stack.pop();
    try {
        stack.pop();
    } catch (const EmptyKorrowException& error) {
        std::printf("caught: %s\n", error.what());
        return top == 1 ? 0 : 1;
    }
    std::puts("nothing was thrown");
    return 1;
}
