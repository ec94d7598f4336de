// Must not compile: Stack keeps its items in a std::vector of them, and says so, whatever other
// container code switched from std::stack names.
#include "stack.hpp"

#include <deque>
#include <list>
#include <vector>

#if defined(STACK_MISUSE_DEQUE)
Stack<int, std::deque<int>> stack;
#elif defined(STACK_MISUSE_LIST)
Stack<int, std::list<int>> stack;
#elif defined(STACK_MISUSE_OTHER_ITEMS)
Stack<int, std::vector<long>> stack;
#else
const std::deque<int> items{1, 2, 3};
Stack stack{items};
#endif
