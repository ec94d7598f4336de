// Includes the header, and hands its stack to a file that imports the module: the two are one type.
#include "stack.hpp"

#include <cstdio>

int sumFromTheModule(const Stack<int>& stack);
Stack<int> madeByTheModule();

int main()
{
    Stack<int> stack{1, 2, 3};
    stack.push(4);
    const Stack<int> made = madeByTheModule();
    if (sumFromTheModule(stack) != 10 || made.top() != 7 || made.size() != 2) {
        std::puts("the header's stack and the module's are not the same");
        return 1;
    }
    try {
        Stack<int>().top();
    } catch (const EmptyKorrowException&) {
        return 0;
    }
    return 1;
}
