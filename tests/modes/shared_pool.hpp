// The memory both halves of the checked mode's program share, included after stack.hpp in each
// file's own mode: a pool that hands the arrays given back to it out again, where the library has
// std::pmr (libc++ 14 has not); else the heap's, which reuses them too.
#pragma once

#if __has_include(<memory_resource>)
#include <memory_resource>

using SharedPool = std::pmr::unsynchronized_pool_resource;
inline Stack<int, std::pmr::vector<int>> pooledStack(SharedPool& pool)
{
    return Stack<int, std::pmr::vector<int>>(&pool);
}
#else
struct SharedPool {};
inline Stack<int> pooledStack(SharedPool& /*pool*/)
{
    return Stack<int>();
}
#endif
