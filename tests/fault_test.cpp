// Fails each allocation of one push or pop in turn and checks that nothing changed or leaked.
#include "pool_allocator.hpp"
#include "stack.hpp"
#include "support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <deque>
#include <functional>
#include <list>
#include <new>
#if __cplusplus >= 202002L
#include <ranges>
#endif
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// While armed, the allocation with this index fails; the count starts at 0 on arming.
bool armed = false;
long failAt = 0;
long allocationIndex = 0;
long liveAllocations = 0;
long allocationsMade = 0;

// Arms the failure for the lifetime of the guard.
class FailAllocation {
public:
    explicit FailAllocation(long index)
    {
        failAt = index;
        allocationIndex = 0;
        armed = true;
    }
    FailAllocation(const FailAllocation&) = delete;
    FailAllocation& operator=(const FailAllocation&) = delete;
    ~FailAllocation() { armed = false; }
};

} // namespace

void* operator new(std::size_t size)
{
    if (armed && allocationIndex++ == failAt)
        throw std::bad_alloc();
    void* memory = std::malloc(size == 0 ? 1 : size);
    if (memory == nullptr)
        throw std::bad_alloc();
    ++liveAllocations;
    ++allocationsMade;
    return memory;
}

void operator delete(void* memory) noexcept
{
    if (memory == nullptr)
        return;
    --liveAllocations;
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    operator delete(memory);
}

namespace {

using Strings = std::vector<std::string>;

// The items of a stack so deep, each too long for a short-string buffer and told apart by its
// place.
Strings itemsOfDepth(std::size_t depth)
{
    Strings items;
    for (std::size_t i = 0; i < depth; ++i)
        items.push_back(std::to_string(i) + std::string(48, '.'));
    return items;
}

struct PushCase : NamedCase {
    std::function<void(Stack<std::string>&, std::string&)> push;
    bool itemIsCopied;
};

class AllocationFailure : public ::testing::TestWithParam<PushCase> {};

TEST_P(AllocationFailure, LeavesTheStackAsItWasAndLeaksNothing)
{
    const std::string value(48, 'x'); // too long for a short-string buffer, so a copy allocates
    // Depths 0 to 9 meet the array both full, where a push must grow it, and with room.
    for (std::size_t depth = 0; depth < 10; ++depth) {
        Stack<std::string> stack;
        Strings expected;
        for (std::size_t i = 0; i < depth; ++i) {
            expected.push_back(std::to_string(i) + value);
            stack.push(expected.back());
        }

        long failures = 0;
        for (long index = 0;; ++index) {
            std::string item = value;
            const long liveBefore = liveAllocations;
            try {
                const FailAllocation failing(index);
                GetParam().push(stack, item);
            } catch (const std::bad_alloc&) {
                ++failures;
                EXPECT_EQ(liveAllocations, liveBefore)
                    << "depth " << depth << ", failing " << index;
                EXPECT_EQ(item, value) << "the item was taken by a push that failed";
                ASSERT_EQ(contentsOf(stack), expected)
                    << "depth " << depth << ", failing " << index;
                continue;
            }
            expected.push_back(value);
            EXPECT_EQ(contentsOf(stack), expected) << "depth " << depth;
            break;
        }
        if (GetParam().itemIsCopied) {
            EXPECT_GT(failures, 0) << "the item's copy must have allocated";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pushes, AllocationFailure,
    ::testing::Values(
        PushCase{
            {"pushLvalue"}, [](Stack<std::string>& s, std::string& item) { s.push(item); }, true},
        PushCase{{"pushRvalue"},
                 [](Stack<std::string>& s, std::string& item) { s.push(std::move(item)); },
                 false},
        PushCase{{"pushChainedLvalue"},
                 [](Stack<std::string>& s, std::string& item) { s.pushChained(item); },
                 true},
        PushCase{{"pushChainedRvalue"},
                 [](Stack<std::string>& s, std::string& item) { s.pushChained(std::move(item)); },
                 false},
        PushCase{{"emplaceLvalue"},
                 [](Stack<std::string>& s, std::string& item) { s.emplace(item); },
                 true},
        PushCase{{"emplaceRvalue"},
                 [](Stack<std::string>& s, std::string& item) { s.emplace(std::move(item)); },
                 false},
        PushCase{{"emplaceFromArguments"},
                 [](Stack<std::string>& s, std::string& item) { s.emplace(item.size(), item[0]); },
                 true}),
    CaseName());

// Every allocation of a push_range failing in turn: the room made for the range, and each item's
// copy, the last ones after others have gone in. The room made may stay; nothing else may. The
// ranges are read in each of the ways push_range reads them: a contiguous range, containers that
// are not, another stack's view, and one that tells nothing (built aside where it does not fit);
// into an empty stack as well, which grows as a stack being built grows.
template <typename Range>
void checkPushRangeFailures(const Range& range, const char* name)
{
    const Strings items(range.begin(), range.end());
    for (std::size_t depth = 0; depth < 10; ++depth) {
        const Strings before = itemsOfDepth(depth);

        long failures = 0;
        for (long index = 0;; ++index) {
            const long liveBefore = liveAllocations;
            bool failed = false;
            {
                Stack<std::string> stack(before.begin(), before.end());
                try {
                    const FailAllocation failing(index);
                    stack.push_range(range);
                } catch (const std::bad_alloc&) {
                    failed = true;
                }
                Strings expected = before;
                if (!failed)
                    expected.insert(expected.end(), items.begin(), items.end());
                ASSERT_EQ(contentsOf(stack), expected)
                    << name << ", depth " << depth << ", failing " << index;
            }
            EXPECT_EQ(liveAllocations, liveBefore)
                << name << ", depth " << depth << ", failing " << index;
            if (!failed)
                break;
            ++failures;
        }
        EXPECT_GE(failures, 3) << name << ": each of the three copies must have allocated";
    }
}

TEST(AllocationFailure, OnPushRangeLeavesTheItemsAsTheyWereAndLeaksNothing)
{
    const Strings range{std::string(48, 'x'), std::string(48, 'y'), std::string(48, 'z')};
    const std::list<std::string> listed(range.begin(), range.end());
    const std::deque<std::string> queued(range.begin(), range.end());
    const Stack<std::string> other(range.begin(), range.end());
    checkPushRangeFailures(range, "vector");
    checkPushRangeFailures(listed, "list");
    checkPushRangeFailures(queued, "deque");
    checkPushRangeFailures(other.fromBottom(), "another stack's view");
    checkPushRangeFailures(Slice{listed.begin(), listed.end()}, "a range of the user's");
}

// Every allocation of a copy assignment failing in turn, over targets with room for the source:
// the target keeps its items.
TEST(AllocationFailure, OnCopyAssignmentLeavesTheTargetAsItWasAndLeaksNothing)
{
    const Strings sourceItems{std::string(48, 'x'), std::string(48, 'y'), std::string(48, 'z')};
    const Stack<std::string> source(sourceItems.begin(), sourceItems.end());
    for (std::size_t depth = 0; depth < 5; ++depth) {
        const Strings before = itemsOfDepth(depth);

        long failures = 0;
        for (long index = 0;; ++index) {
            Stack<std::string> target(before.begin(), before.end());
            target.reserve(8);
            const long liveBefore = liveAllocations;
            try {
                const FailAllocation failing(index);
                target = source;
            } catch (const std::bad_alloc&) {
                ++failures;
                EXPECT_EQ(liveAllocations, liveBefore)
                    << "depth " << depth << ", failing " << index;
                ASSERT_EQ(contentsOf(target), before) << "depth " << depth << ", failing " << index;
                continue;
            }
            EXPECT_EQ(contentsOf(target), sourceItems) << "depth " << depth;
            break;
        }
        EXPECT_GE(failures, 3) << "each of the three copies must have allocated";
    }
}

// --- Copy assignment under every allocator ------------------------------------------------------

// Every allocation of `target = source` failing in turn, the target with room for the source and
// without, its allocator equal to the source's and not: a failure leaves the target as it was,
// and success leaves the allocator where std::vector's assignment leaves it. Every array goes back
// to the pool it came from, and a target that keeps its allocator takes nothing from the source's.
template <typename Item, bool OnCopy, bool OnMove, bool OnSwap>
void checkCopyAssignment(const std::vector<Item>& sourceItems, const std::vector<Item>& before)
{
    using Allocator = PoolAllocator<Item, OnCopy, OnMove, OnSwap>;
    using Pooled = Stack<Item, std::vector<Item, Allocator>>;
    const std::string traits = std::string(OnCopy ? "copy " : "") + (OnMove ? "move " : "") +
                               (OnSwap ? "swap " : "") + "propagate";
    for (const bool equal : {true, false}) {
        for (const bool room : {true, false}) {
            for (long index = 0;; ++index) {
                const std::string where = traits + (equal ? ", equal" : ", unequal") +
                                          (room ? ", room" : ", no room") + ", failing " +
                                          std::to_string(index);
                Pool sourcePool;
                Pool targetPool;
                Pool& targetsOwn = equal ? sourcePool : targetPool;
                bool failed = false;
                {
                    Pooled source(sourceItems.begin(), sourceItems.end(), Allocator(sourcePool));
                    Pooled target(before.begin(), before.end(), Allocator(targetsOwn));
                    if (room)
                        target.reserve(sourceItems.size() + 2);
                    else
                        target.shrink_to_fit();
                    const long madeBefore = sourcePool.made;
                    const long liveBefore = liveAllocations;
                    try {
                        const FailAllocation failing(index);
                        target = source;
                    } catch (const std::bad_alloc&) {
                        failed = true;
                    }
                    const bool fromSource = failed ? equal : (OnCopy || equal);
                    EXPECT_EQ(target.get_allocator().pool == &sourcePool, fromSource)
                        << where << (failed ? ": failed" : ": done")
                        << ", the allocator should be the "
                        << (fromSource ? "source's" : "target's");
                    if (!equal && !OnCopy) {
                        EXPECT_EQ(sourcePool.made, madeBefore)
                            << where << ": an allocation from the source's allocator";
                    }
                    if (failed) {
                        EXPECT_EQ(liveAllocations, liveBefore) << where;
                        EXPECT_EQ(contentsOf(target), before) << where;
                    } else {
                        EXPECT_EQ(contentsOf(target), sourceItems) << where;
                    }
                }
                EXPECT_EQ(sourcePool.live, 0) << where << ": the source's pool";
                EXPECT_EQ(targetPool.live, 0) << where << ": the target's pool";
                if (!failed || ::testing::Test::HasFailure())
                    break;
            }
        }
    }
}

template <typename Item>
void checkCopyAssignmentUnderEveryAllocator(const std::vector<Item>& sourceItems,
                                            const std::vector<Item>& before)
{
    checkCopyAssignment<Item, false, false, false>(sourceItems, before);
    checkCopyAssignment<Item, false, false, true>(sourceItems, before);
    checkCopyAssignment<Item, false, true, false>(sourceItems, before);
    checkCopyAssignment<Item, false, true, true>(sourceItems, before);
    checkCopyAssignment<Item, true, false, false>(sourceItems, before);
    checkCopyAssignment<Item, true, false, true>(sourceItems, before);
    checkCopyAssignment<Item, true, true, false>(sourceItems, before);
    checkCopyAssignment<Item, true, true, true>(sourceItems, before);
}

TEST(CopyAssignment, IsAllOrNothingUnderEveryAllocator)
{
    // Items whose copy cannot fail, where only the array's allocation can, and items whose copy
    // allocates.
    checkCopyAssignmentUnderEveryAllocator<int>({1, 2, 3}, {7});
    checkCopyAssignmentUnderEveryAllocator<int>({1, 2, 3}, {});
    checkCopyAssignmentUnderEveryAllocator<std::string>(itemsOfDepth(3), itemsOfDepth(2));
}

// A copy constructor that cannot throw beside a copy assignment that can: the assignment must
// not be what fails part way. The assignments after failAfter more throw.
struct AssignmentThrows {
    int value;
    static inline int failAfter = -1;

    explicit AssignmentThrows(int number) noexcept : value(number) {}
    AssignmentThrows(const AssignmentThrows& other) noexcept = default;
    // Safe for self-assignment: it copies one int.
    AssignmentThrows& operator=(const AssignmentThrows& other) // NOLINT(cert-oop54-cpp)
    {
        if (failAfter == 0)
            throw std::runtime_error("assignment failed");
        if (failAfter > 0)
            --failAfter;
        value = other.value;
        return *this;
    }
    ~AssignmentThrows() = default;
    friend bool operator==(const AssignmentThrows& a, const AssignmentThrows& b)
    {
        return a.value == b.value;
    }
};

TEST(CopyAssignment, IsAllOrNothingForItemsWhoseAssignmentThrows)
{
    const Stack<AssignmentThrows> source{AssignmentThrows(1), AssignmentThrows(2)};
    Stack<AssignmentThrows> target{AssignmentThrows(7), AssignmentThrows(8), AssignmentThrows(9)};
    const auto before = contentsOf(target);
    AssignmentThrows::failAfter = 1;
    try {
        target = source;
    } catch (const std::runtime_error&) {
        AssignmentThrows::failAfter = -1;
        EXPECT_EQ(contentsOf(target), before) << "a failed assignment changed the target";
        return;
    }
    AssignmentThrows::failAfter = -1;
    EXPECT_EQ(contentsOf(target), contentsOf(source));
}

// A copy into a stack whose room holds the source exactly reuses that room, as std::vector's
// assignment does: under a fixed buffer, an allocation there could fail where nothing should.
TEST(CopyAssignment, IntoExactlyEnoughRoomAllocatesNothing)
{
    const Stack<int> source{1, 2, 3};
    Stack<int> target{9};
    target.reserve(3);
    const long before = allocationsMade;
    target = source;
    EXPECT_EQ(allocationsMade - before, 0);
    EXPECT_EQ(target.capacity(), 3U);
    EXPECT_EQ(target.fromBottom()[2], 3);
}

// How many allocations it takes to build a stack of 1000 items from a range, to push them into an
// empty stack, into one that holds an item and has no room, into an empty one with room, and into
// one that holds an item and has room for exactly the range.
template <typename Range>
std::vector<long> allocationsFor(const Range& range)
{
    std::vector<long> made;
    long before = allocationsMade;
    const Stack<int> built(range.begin(), range.end());
    made.push_back(allocationsMade - before);
    Stack<int> empty;
    before = allocationsMade;
    empty.push_range(range);
    made.push_back(allocationsMade - before);
    Stack<int> full{1};
    full.shrink_to_fit();
    before = allocationsMade;
    full.push_range(range);
    made.push_back(allocationsMade - before);
    Stack<int> roomy;
    roomy.reserve(1000);
    before = allocationsMade;
    roomy.push_range(range);
    made.push_back(allocationsMade - before);
    Stack<int> exact{1};
    exact.reserve(1001);
    before = allocationsMade;
    exact.push_range(range);
    made.push_back(allocationsMade - before);
    EXPECT_EQ(built.size(), 1000U);
    EXPECT_EQ(empty.size(), 1000U);
    EXPECT_EQ(roomy.size(), 1000U);
    EXPECT_EQ(full.size(), 1001U);
    EXPECT_EQ(full.top(), 999);
    EXPECT_EQ(full.fromBottom()[0], 1);
    EXPECT_EQ(exact.size(), 1001U);
    EXPECT_EQ(exact.capacity(), 1001U);
    return made;
}

// Plain items are built and pushed with one allocation, as std::vector builds them, from every
// kind of range: a vector, an array, a list, a deque, another stack's view, a range that tells
// nothing. Into a stack that holds items and has no room, the old records are copied into the new
// array, and the old one, which the range may read, goes only once the range has been read.
TEST(Allocations, PlainItemsOfAnyRangeArePushedWithOneAllocation)
{
    std::vector<int> numbers(1000);
    for (int i = 0; i < 1000; ++i)
        numbers[static_cast<std::size_t>(i)] = i;
    const std::list<int> listed(numbers.begin(), numbers.end());
    const std::deque<int> queued(numbers.begin(), numbers.end());
    const Stack<int> other(numbers.begin(), numbers.end());
    std::array<int, 1000> array{};
    std::copy(numbers.begin(), numbers.end(), array.begin());
    EXPECT_EQ(allocationsFor(numbers), (std::vector<long>{1, 1, 1, 0, 0})) << "vector";
    EXPECT_EQ(allocationsFor(array), (std::vector<long>{1, 1, 1, 0, 0})) << "array";
    EXPECT_EQ(allocationsFor(listed), (std::vector<long>{1, 1, 1, 0, 0})) << "list";
    EXPECT_EQ(allocationsFor(queued), (std::vector<long>{1, 1, 1, 0, 0})) << "deque";
    EXPECT_EQ(allocationsFor(other.fromBottom()), (std::vector<long>{1, 1, 1, 0, 0}))
        << "another stack's view";
    EXPECT_EQ(allocationsFor(Slice{listed.begin(), listed.end()}),
              (std::vector<long>{1, 1, 1, 0, 0}))
        << "a range that tells nothing";
}

// libstdc++ 12's views compile with clang 16 and later only.
#if defined(__cpp_lib_ranges) &&                                                                   \
    !(defined(__clang__) && defined(__GLIBCXX__) && __clang_major__ < 16)
// C++20's iterators tell their distance where C++17's categories call them single-pass.
TEST(Allocations, ARangeOfCxx20IteratorsOfKnownLengthMakesRoomOnce)
{
    const auto numbers = std::views::iota(0, 1000);
    long before = allocationsMade;
    const Stack<int> built(numbers.begin(), numbers.end());
    EXPECT_EQ(allocationsMade - before, 1);
    EXPECT_EQ(built.size(), 1000U);

    // Into a stack that holds an item and has no room: the array grows once.
    Stack<int> pushed{-1};
    pushed.shrink_to_fit();
    before = allocationsMade;
    pushed.push_range(numbers);
    EXPECT_EQ(allocationsMade - before, 1);
    EXPECT_EQ(pushed.capacity(), 1001U);
}
#endif

// A string whose move may throw, so that taking it off a stack must copy it, which allocates.
struct CopiedOut {
    std::string text;

    explicit CopiedOut(std::string t) : text(std::move(t)) {}
    CopiedOut(const CopiedOut&) = default;
    // NOLINTNEXTLINE(performance-noexcept-move-constructor): a move that may throw, on purpose
    CopiedOut(CopiedOut&& other) noexcept(false) : text(std::move(other.text)) {}
    CopiedOut& operator=(const CopiedOut&) = default;
    CopiedOut& operator=(CopiedOut&&) noexcept = default;
    ~CopiedOut() = default;

    bool operator==(const CopiedOut& other) const { return text == other.text; }
};

struct PopCase : NamedCase {
    std::function<std::string(Stack<CopiedOut>&)> pop;
};

class AllocationFailureOnPop : public ::testing::TestWithParam<PopCase> {};

TEST_P(AllocationFailureOnPop, LeavesTheItemOnTheStackAndLeaksNothing)
{
    for (std::size_t depth = 1; depth < 10; ++depth) {
        Stack<CopiedOut> stack;
        std::vector<CopiedOut> expected;
        for (std::size_t i = 0; i < depth; ++i) {
            expected.emplace_back(std::to_string(i) + std::string(48, 'x'));
            stack.push(expected.back());
        }

        long failures = 0;
        for (long index = 0;; ++index) {
            const long liveBefore = liveAllocations;
            std::string popped;
            try {
                const FailAllocation failing(index);
                popped = GetParam().pop(stack);
            } catch (const std::bad_alloc&) {
                ++failures;
                EXPECT_EQ(liveAllocations, liveBefore)
                    << "depth " << depth << ", failing " << index;
                ASSERT_EQ(contentsOf(stack), expected)
                    << "depth " << depth << ", failing " << index;
                continue;
            }
            EXPECT_EQ(popped, expected.back().text);
            expected.pop_back();
            EXPECT_EQ(contentsOf(stack), expected) << "depth " << depth;
            break;
        }
        EXPECT_GT(failures, 0) << "the item's copy must have allocated";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pops, AllocationFailureOnPop,
    ::testing::Values(PopCase{{"popValue"}, [](Stack<CopiedOut>& s) { return s.popValue().text; }},
                      PopCase{{"tryPop"},
                              [](Stack<CopiedOut>& s) { return s.tryPop().value().text; }}),
    CaseName());

// A std::deque's move may allocate (libstdc++'s does), so a pop that moved its result once more
// after taking the record off could lose the item to a failed allocation.
TEST(AllocationFailureOnPop, NeverLosesAnItemWhoseMoveAllocates)
{
    using Item = std::deque<int>;
    const Item top{2, 2};
    // Each reads what it popped where it lies, with no allocation of the test's own that could
    // fail in the pop's place.
    const std::vector<std::function<bool(Stack<Item>&)>> popsTheTop{
        [&](Stack<Item>& s) { return s.popValue() == top; },
        [&](Stack<Item>& s) { return s.tryPop() == top; }};
    for (const auto& pop : popsTheTop) {
        Stack<Item> stack{Item{1}, top};
        for (long index = 0;; ++index) {
            const long liveBefore = liveAllocations;
            try {
                const bool popped = [&] {
                    const FailAllocation failing(index);
                    return pop(stack);
                }();
                EXPECT_TRUE(popped) << "another item than the top came out";
            } catch (const std::bad_alloc&) {
                EXPECT_EQ(liveAllocations, liveBefore) << "failing " << index;
                ASSERT_EQ(stack.size(), 2U) << "failing " << index;
                ASSERT_EQ(stack.top(), top) << "failing " << index;
                continue;
            }
            EXPECT_EQ(contentsOf(stack), std::vector<Item>{Item{1}});
            break;
        }
    }
}

} // namespace
