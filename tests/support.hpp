// Helpers shared by the tests: reading a stack without changing it, naming test cases.
#pragma once

#ifndef STACK_TEST_IMPORT
#include "stack.hpp"
#endif

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// The items from bottom to top, read off a copy of the stack.
template <typename T, typename Container>
std::vector<T> contentsOf(Stack<T, Container> stack)
{
    std::vector<T> items;
    while (!stack.empty()) {
        items.push_back(stack.top());
        stack.pop();
    }
    std::reverse(items.begin(), items.end());
    return items;
}

// A range of the caller's own over another range's iterators, neither a container nor a view, nor
// borrowed: nothing tells a stack what it reads.
template <typename Iterator>
struct Slice {
    Iterator b, e;
    Iterator begin() const { return b; }
    Iterator end() const { return e; }
};
template <typename Iterator>
Slice(Iterator, Iterator) -> Slice<Iterator>;

// A contiguous range of Ts, as std::span over them would be.
template <typename T>
struct ItemSpan {
    const T* first;
    std::size_t count;
    const T* data() const { return first; }
    std::size_t size() const { return count; }
    const T* begin() const { return first; }
    const T* end() const { return first + count; }
};
template <typename T>
ItemSpan(const T*, std::size_t) -> ItemSpan<T>;

// A case of a parameterised test, printed by its name.
struct NamedCase {
    const char* name;
};

inline std::ostream& operator<<(std::ostream& out, const NamedCase& testCase)
{
    return out << testCase.name;
}

// Names each test of a parameterised suite after its case.
struct CaseName {
    template <typename Info>
    std::string operator()(const Info& testCase) const
    {
        return testCase.param.name;
    }
};
