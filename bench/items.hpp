// The kinds of item the benchmarks push, each with the values it is filled with, shared by the
// benchmarks and the instruction counts' own program (bulk_count.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct Ints {
    using type = int;
    static constexpr const char* name = "int";
    static int make(std::size_t i) { return static_cast<int>(i); }
};

// At most 15 characters: inside the small-string buffer of libstdc++, libc++ and MSVC alike.
struct ShortStrings {
    using type = std::string;
    static constexpr const char* name = "string8";
    static std::string make(std::size_t i) { return "item" + std::to_string(1000 + i % 9000); }
};

// 48 characters: always on the heap, so that each copy allocates.
struct LongStrings {
    using type = std::string;
    static constexpr const char* name = "string48";
    static std::string make(std::size_t i)
    {
        return std::string(40, 'x') + std::to_string(10000000 + i % 90000000);
    }
};

// What a caller reads of an item on top, so that each top() is used as a caller would use it.
inline std::size_t weight(int item)
{
    return static_cast<std::size_t>(item);
}
inline std::size_t weight(const std::string& item)
{
    return item.size();
}

template <typename Kind>
std::vector<typename Kind::type> makeItems(std::size_t count)
{
    std::vector<typename Kind::type> items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        items.push_back(Kind::make(i));
    return items;
}

} // namespace bench
