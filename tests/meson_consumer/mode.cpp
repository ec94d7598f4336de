// Compiles only where the stack is in the mode the build expects (CONSUMER_CHECKED): in the
// checked mode a view's iterator may throw as it reads.
#include "stack.hpp"

#include <utility>

using Iterator = decltype(std::declval<const Stack<int>&>().fromTop().begin());
static_assert(noexcept(*std::declval<Iterator>()) != CONSUMER_CHECKED,
              "the stack is not in the mode the build asked for");

int main() {}
