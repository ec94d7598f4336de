// Demonstrates the checked stack: four words out from the top down, then the empty-stack error.
#include "pause.hpp"
#include "stack.hpp"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

// Only the empty-stack error is handled; any other error ends the program, as nothing here can mend
// it.
int main() // NOLINT(bugprone-exception-escape)
{
    Stack<std::string> stack;
    stack.pushChained("The");
    stack.push("Quick");
    stack.pushChained("Brown");
    stack.push("fox");
    const std::string dummy;

    std::cout << stack.top() << std::endl;
    stack.pop();
    std::cout << stack.top() << std::endl;
    stack.pop();
    std::cout << stack.top() << std::endl;
    stack.popChained(dummy);
    std::cout << stack.top() << std::endl;

    try {
        stack.pop();
        stack.top(); // the stack is empty now, so this raises
    } catch (const std::exception& error) {
        std::cout << error.what() << std::endl;
    }

    // Lines that never reached their reader must not end in a report of success. The pause makes
    // the report, before its prompt, which keeps a console window open for it to be read.
    return pauseConsole() ? 0 : EXIT_FAILURE;
}
