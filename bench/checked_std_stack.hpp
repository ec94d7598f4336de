// std::stack over std::vector as a user who wants top() of an empty stack caught builds it without
// Stack<T>: with the standard library's own checks on (libstdc++'s _GLIBCXX_ASSERTIONS, libc++'s
// hardening), which end the program where Stack<T> throws. It is built in a file of its own, so
// that nothing else of the benchmarks is built with the checks.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace bench {

template <typename T>
class CheckedStdStack {
public:
    // A stack that has held this many items before, as one reused in a loop has.
    explicit CheckedStdStack(std::size_t depth);
    CheckedStdStack(const CheckedStdStack&) = delete;
    CheckedStdStack& operator=(const CheckedStdStack&) = delete;
    ~CheckedStdStack();

    // Pushes every item, then takes them all off again: lvalues copied in and read on top, or,
    // with Move, rvalues moved in and moved back out, as the benchmarks' plain rounds do.
    template <bool Move>
    void round(std::vector<T>& items);

    // Which checks the standard library was built with here, for the benchmarks' context.
    static const char* checks();

private:
    struct Checked;
    std::unique_ptr<Checked> stack;
};

extern template class CheckedStdStack<int>;
extern template class CheckedStdStack<std::string>;
extern template void CheckedStdStack<int>::round<false>(std::vector<int>&);
extern template void CheckedStdStack<int>::round<true>(std::vector<int>&);
extern template void CheckedStdStack<std::string>::round<false>(std::vector<std::string>&);
extern template void CheckedStdStack<std::string>::round<true>(std::vector<std::string>&);

} // namespace bench
