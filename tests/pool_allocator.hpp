// An allocator for the tests of allocator-aware code: it counts what it hands out from its pool,
// propagates as its parameters say, and fails the allocation a countdown names.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

// What a pool has handed out and still has out; allocators that share a pool are equal.
struct Pool {
    long made = 0;
    long live = 0;
};

// Allocations left before one fails, whatever its pool; -1: none fails.
inline int poolAllocationCountdown = -1;

// Propagates on copy assignment, move assignment and swap as its parameters say. Its rebinding
// constructor is explicit, as the allocator requirements allow.
template <typename T, bool OnCopy, bool OnMove, bool OnSwap>
struct PoolAllocator {
    using value_type = T;
    using propagate_on_container_copy_assignment = std::bool_constant<OnCopy>;
    using propagate_on_container_move_assignment = std::bool_constant<OnMove>;
    using propagate_on_container_swap = std::bool_constant<OnSwap>;
    template <typename U>
    struct rebind {
        using other = PoolAllocator<U, OnCopy, OnMove, OnSwap>;
    };

    explicit PoolAllocator(Pool& used) noexcept : pool(&used) {}
    template <typename U>
    explicit PoolAllocator(const PoolAllocator<U, OnCopy, OnMove, OnSwap>& other) noexcept
        : pool(other.pool)
    {
    }

    T* allocate(std::size_t count)
    {
        if (poolAllocationCountdown == 0) {
            poolAllocationCountdown = -1;
            throw std::bad_alloc();
        }
        if (poolAllocationCountdown > 0)
            --poolAllocationCountdown;
        T* memory = static_cast<T*>(::operator new(count * sizeof(T)));
        ++pool->made;
        ++pool->live;
        return memory;
    }
    // libc++ hands back the null pointer of a vector that never allocated.
    void deallocate(T* memory, std::size_t /*count*/) noexcept
    {
        if (memory == nullptr)
            return;
        --pool->live;
        ::operator delete(memory);
    }

    friend bool operator==(const PoolAllocator& a, const PoolAllocator& b) noexcept
    {
        return a.pool == b.pool;
    }
    friend bool operator!=(const PoolAllocator& a, const PoolAllocator& b) noexcept
    {
        return !(a == b);
    }

    Pool* pool;
};
