// Holds the stacks the debugger tests print, then stops where the debugger waits for it.
#include "stack.hpp"

#include <array>
#include <string>
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif

namespace {

struct Holder {
    int id;
    Stack<int> stack;
};

} // namespace

// Not inlined, so that the debugger can stop in it and look at its caller's stacks.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
void stopHere(const void* /*unused*/)
{
}

int main()
{
    const Stack<std::string> words{"The", "Quick", "Brown", "fox"};
    const Stack<std::string> empty;
    const Stack<int> numbers{1, 2, 3};
    Stack<Stack<int>> nested;
    nested.push(Stack<int>{9});
    nested.push(Stack<int>{1, 2});
    const Holder holder{7, Stack<int>{42}};
    // A stack with a container of another allocator shows as any other; where the library has no
    // memory resources, a plain one stands in.
#ifdef __cpp_lib_memory_resource
    std::pmr::monotonic_buffer_resource pool;
    Stack<int, std::pmr::vector<int>> pooled(&pool);
#else
    Stack<int> pooled;
#endif
    pooled.push(4);
    pooled.push(5);
    // Seen through a reference, a stack shows as itself, without the reference's type and address.
    const Stack<int>& seen = numbers;
    const std::array<const void*, 7> all{&words,  &empty,  &numbers, &nested,
                                         &holder, &pooled, &seen};
    stopHere(all.data());
    return 0;
}
