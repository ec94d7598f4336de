// The checked mode: a view's iterator used after its stack changed, iterators of two stacks
// compared, and a view's index past its size are named errors, thrown, or without exceptions the
// end of the program; and every use that the views' rules allow still works.
#define STACK_CHECKED 1
#include "stack.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iterator>
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#if defined(__cpp_exceptions) || defined(_CPPUNWIND)
#define STACK_TEST_EXCEPTIONS 1
#include "pool_allocator.hpp"
#endif

namespace {

#define STACK_TEST_STALE "A view's iterator was used after its stack changed\\."
#define STACK_TEST_OTHER_STACK "Iterators of two different stacks were compared\\."
#define STACK_TEST_PAST_SIZE "A view's index is past its size\\."

// The misuse is reported: thrown, with its message, or the program ended with the message alone.
#ifdef STACK_TEST_EXCEPTIONS
#define EXPECT_MISUSE(statement, message)                                                          \
    EXPECT_THROW(                                                                                  \
        {                                                                                          \
            try {                                                                                  \
                static_cast<void>(statement);                                                      \
            } catch (const ViewMisuseException& error) {                                           \
                EXPECT_TRUE(::testing::internal::RE::FullMatch(error.what(), message))             \
                    << error.what();                                                               \
                throw;                                                                             \
            }                                                                                      \
        },                                                                                         \
        ViewMisuseException)
#elif defined(_WIN32)
#define EXPECT_MISUSE(statement, message) EXPECT_DEATH(static_cast<void>(statement), "^" message)
#else
#define EXPECT_MISUSE(statement, message)                                                          \
    EXPECT_EXIT(static_cast<void>(statement), ::testing::KilledBySignal(SIGABRT), "^" message "\n$")
#endif

using Strings = std::vector<std::string>;
using Words = Stack<std::string>;

// A stack of three words with room for more, so that a change need not move the array: the check
// must not rest on the array's address.
Words threeWords()
{
    Words stack;
    stack.reserve(8);
    stack.push_range(Strings{"a", "b", "c"});
    return stack;
}

struct Change {
    const char* name;
    std::function<void(Words&)> make;
};

std::ostream& operator<<(std::ostream& out, const Change& change)
{
    return out << change.name;
}

// Every kind of change, each leaving the stack's array where it was, and its size, where it can.
std::vector<Change> changes()
{
    return {
        {"push", [](Words& stack) { stack.push("d"); }},
        {"pushMoved", [](Words& stack) { stack.push(std::string("d")); }},
        {"emplace", [](Words& stack) { stack.emplace(1, 'd'); }},
        {"pushChained", [](Words& stack) { stack.pushChained("d"); }},
        {"pop", [](Words& stack) { stack.pop(); }},
        {"popChained", [](Words& stack) { stack.popChained(""); }},
        {"popValue", [](Words& stack) { static_cast<void>(stack.popValue()); }},
        {"tryPop", [](Words& stack) { static_cast<void>(stack.tryPop()); }},
        {"pushRange", [](Words& stack) { stack.push_range(Strings{"d"}); }},
        {"pushRangeOfNone", [](Words& stack) { stack.push_range(Strings{}); }},
        {"pushRangeOfItself", [](Words& stack) { stack.push_range(stack.fromTop()); }},
        {"clear", [](Words& stack) { stack.clear(); }},
        {"swap",
         [](Words& stack) {
             Words other{"x"};
             stack.swap(other);
         }},
        {"swappedWith",
         [](Words& stack) {
             Words other{"x", "y", "z"};
             other.swap(stack);
         }},
        {"swapItself", [](Words& stack) { swap(stack, stack); }},
        {"copyAssigned",
         [](Words& stack) {
             const Words other{"x", "y", "z"};
             stack = other;
         }},
        {"copyAssignedItself",
         [](Words& stack) {
             const Words& same = stack;
             stack = same;
         }},
        {"moveAssigned",
         [](Words& stack) {
             stack = Words{"x", "y", "z"};
         }},
        {"movedFrom", [](Words& stack) { const Words taken(std::move(stack)); }},
        {"moveAssignedFrom",
         [](Words& stack) {
             Words other;
             other = std::move(stack);
         }},
        {"movedFromWithAnAllocator",
         [](Words& stack) { const Words taken(std::move(stack), std::allocator<std::string>()); }},
        {"reserve", [](Words& stack) { stack.reserve(4); }},
        {"shrinkToFit", [](Words& stack) { stack.shrink_to_fit(); }},
    };
}

class AfterAChange : public ::testing::TestWithParam<Change> {
public:
    AfterAChange() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(AfterAChange, AnIteratorMadeBeforeItIsAnError)
{
    Words stack = threeWords();
    const auto view = stack.fromBottom();
    const auto first = view.begin();
    const auto last = view.end();
    const auto top = std::prev(stack.fromTop().end());
    GetParam().make(stack);
    EXPECT_MISUSE(*first, STACK_TEST_STALE);
    EXPECT_MISUSE(first->size(), STACK_TEST_STALE);
    EXPECT_MISUSE(first[0], STACK_TEST_STALE);
    EXPECT_MISUSE(*top, STACK_TEST_STALE);
    EXPECT_MISUSE(*std::next(first), STACK_TEST_STALE);
    // A comparison reads nothing, and std::vector's insertion of a range compares its iterators
    // after the end has moved: it is not checked for a change.
    EXPECT_EQ(last - first, 3);
}

TEST_P(AfterAChange, TheViewAndTheIteratorsMadeAfterItReadTheStackAsItIs)
{
    Words stack = threeWords();
    const auto view = stack.fromBottom();
    GetParam().make(stack);
    const Words copy = stack;
    EXPECT_EQ(Strings(view.begin(), view.end()),
              Strings(copy.fromBottom().begin(), copy.fromBottom().end()));
    EXPECT_EQ(view.size(), stack.size());
    for (std::size_t i = 0; i != view.size(); ++i)
        EXPECT_EQ(view[i], copy.fromBottom()[i]);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, AfterAChange, ::testing::ValuesIn(changes()),
                         [](const auto& test) { return std::string(test.param.name); });

// Each way to fill the slot a pop left, with an equal item: the same record of the same array,
// which only the count of changes tells apart.
std::vector<Change> refills()
{
    return {
        {"push",
         [](Words& stack) {
             const std::string item = "c";
             stack.push(item);
         }},
        {"pushMoved", [](Words& stack) { stack.push(std::string("c")); }},
        {"emplace", [](Words& stack) { stack.emplace(1, 'c'); }},
        {"pushChained",
         [](Words& stack) {
             const std::string item = "c";
             stack.pushChained(item);
         }},
        {"pushChainedMoved", [](Words& stack) { stack.pushChained(std::string("c")); }},
        {"pushRange", [](Words& stack) { stack.push_range(Strings{"c"}); }},
    };
}

class AfterAPopAndARefill : public AfterAChange {};

TEST_P(AfterAPopAndARefill, AnIteratorMadeBeforeThemIsAnError)
{
    Words stack = threeWords();
    const auto top = stack.fromTop().begin();
    const auto bottom = stack.fromBottom().begin();
    stack.pop();
    GetParam().make(stack);
    EXPECT_EQ(stack.top(), "c");
    EXPECT_MISUSE(*top, STACK_TEST_STALE);
    EXPECT_MISUSE(top[0], STACK_TEST_STALE);
    EXPECT_MISUSE(*bottom, STACK_TEST_STALE);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, AfterAPopAndARefill, ::testing::ValuesIn(refills()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Checked, IteratorsOfTwoStacksAreNeverCompared)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Words a = threeWords();
    const Words b = threeWords();
    EXPECT_MISUSE(a.fromTop().begin() == b.fromTop().begin(), STACK_TEST_OTHER_STACK);
    EXPECT_MISUSE(a.fromBottom().begin() != b.fromBottom().end(), STACK_TEST_OTHER_STACK);
    EXPECT_MISUSE(a.fromBottom().end() - b.fromBottom().begin(), STACK_TEST_OTHER_STACK);
    EXPECT_MISUSE(a.fromTop().begin() < b.fromTop().end(), STACK_TEST_OTHER_STACK);
    // Two empty stacks hold no array at all, and are still two stacks.
    const Words none;
    const Words neither;
    EXPECT_MISUSE(none.fromTop().begin() == neither.fromTop().end(), STACK_TEST_OTHER_STACK);
}

TEST(Checked, AnIndexPastTheViewsSizeIsAnError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Words stack = threeWords();
    EXPECT_EQ(stack.fromTop()[2], "a");
    EXPECT_EQ(stack.fromBottom()[2], "c");
    EXPECT_MISUSE(stack.fromTop()[3], STACK_TEST_PAST_SIZE);
    EXPECT_MISUSE(stack.fromBottom()[3], STACK_TEST_PAST_SIZE);
    stack.clear();
    EXPECT_MISUSE(stack.fromTop()[0], STACK_TEST_PAST_SIZE);
}

TEST(Checked, EveryUseTheRulesAllowWorks)
{
    Words stack = threeWords();
    const auto view = stack.fromTop();
    EXPECT_EQ(Strings(view.begin(), view.end()), (Strings{"c", "b", "a"}));
    auto walker = view.begin();
    walker += 2;
    EXPECT_EQ(*walker, "a");
    EXPECT_EQ(view.end() - view.begin(), 3);
    EXPECT_TRUE(view.begin() < view.end());
    // Value-initialized iterators belong to no stack, and compare equal.
    EXPECT_TRUE(decltype(view.begin())() == decltype(view.begin())());
    // A copy of an iterator is as current as the original, and a copy of the stack changes nothing
    // of it.
    const auto copied = walker;
    const Words copy = stack;
    EXPECT_EQ(*copied, "a");
    // The view outlives changes; only its iterators do not.
    stack.push("d");
    EXPECT_EQ(view[0], "d");
    EXPECT_EQ(*view.begin(), "d");
}

#if __has_include(<memory_resource>)
// Moved into a stack on another resource, the items come over one by one, and the stack moved from
// may keep its items, moved from (with libc++ 22): its iterators end all the same.
TEST(Checked, AStackMoveAssignedToOneOnAnotherResourceChanges)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::pmr::monotonic_buffer_resource first;
    std::pmr::monotonic_buffer_resource second;
    Stack<std::string, std::pmr::vector<std::string>> source(&first);
    Stack<std::string, std::pmr::vector<std::string>> target(&second);
    source.push_range(Strings{"a", "b", "c"});
    const auto item = source.fromBottom().begin();
    target = std::move(source);
    EXPECT_MISUSE(*item, STACK_TEST_STALE);
}
#endif

#if defined(STACK_TEST_EXCEPTIONS)
// A copy assignment that takes another allocator gives up the array first, through an empty
// vector's: the count of changes stays the stack's own, so that no later count can equal one that
// an iterator kept (here 2, where a count taken from that vector would start again at 0).
TEST(Checked, ACopyAssignmentThatTakesTheAllocatorCounts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using Taking = PoolAllocator<int, true, true, true>;
    Pool pool;
    Stack<int, std::vector<int, Taking>> stack{Taking(pool)};
    stack.reserve(8);
    stack.push(1);
    const auto item = stack.fromBottom().begin();
    Pool otherPool;
    const Stack<int, std::vector<int, Taking>> other(
        std::vector<int, Taking>({2}, Taking(otherPool)));
    stack = other;
    EXPECT_MISUSE(*item, STACK_TEST_STALE);
}

#endif

#if defined(STACK_TEST_EXCEPTIONS)
// An item whose copy fails where the original says so.
struct Fragile {
    explicit Fragile(bool failing) : fails(failing) {}
    Fragile(const Fragile& other) : fails(other.fails)
    {
        if (fails)
            throw std::runtime_error("copy failed");
    }
    Fragile& operator=(const Fragile&) = default;
    ~Fragile() = default;
    bool fails;
};

// A failed push counts as a change too: a push_range that fails may leave the array moved.
TEST(Checked, AFailedChangeStillEndsTheIteratorsMadeBeforeIt)
{
    Stack<Fragile> stack;
    stack.reserve(4);
    stack.push(Fragile(false));
    const auto first = stack.fromBottom().begin();
    EXPECT_THROW(stack.push(Fragile(true)), std::runtime_error);
    EXPECT_EQ(stack.size(), 1U);
    EXPECT_MISUSE(first->fails, STACK_TEST_STALE);
}

// So does a failed move assignment: where the allocators neither propagate nor compare equal, the
// items come over one by one, and the first is already the other stack's when the second fails.
TEST(Checked, AFailedMoveAssignmentEndsTheIteratorsOfBothStacks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using Kept = PoolAllocator<Fragile, false, false, false>;
    Pool pool;
    Pool otherPool;
    Stack<Fragile, std::vector<Fragile, Kept>> target{Kept(pool)};
    target.reserve(4);
    target.push(Fragile(false));
    Stack<Fragile, std::vector<Fragile, Kept>> source{Kept(otherPool)};
    source.push(Fragile(false));
    source.emplace(true);
    const auto targets = target.fromBottom().begin();
    const auto sources = source.fromBottom().begin();
    EXPECT_THROW(target = std::move(source), std::runtime_error);
    EXPECT_EQ(target.size(), 1U);
    EXPECT_MISUSE(targets->fails, STACK_TEST_STALE);
    EXPECT_MISUSE(sources->fails, STACK_TEST_STALE);
}
#endif

#if defined(__SANITIZE_ADDRESS__)
#define STACK_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STACK_TEST_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef STACK_TEST_ADDRESS_SANITIZER
// top()'s reference is a plain one, which no check sees; AddressSanitizer sees the room it reads
// after a pop or a clear, on any standard library and with any allocator.
template <typename Container, typename Change>
int readTheTopAfter(Container items, Change change)
{
    Stack<int, Container> stack(std::move(items));
    stack.reserve(8);
    const int& top = stack.top();
    change(stack);
    return *static_cast<const volatile int*>(&top);
}

TEST(CheckedUnderAddressSanitizerDeathTest, TheTopsReferenceReadAfterAPopIsReported)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto pop = [](auto& stack) { stack.pop(); };
    const auto clear = [](auto& stack) { stack.clear(); };
    EXPECT_DEATH(readTheTopAfter(std::vector<int>{1, 2}, pop), "container-overflow");
    EXPECT_DEATH(readTheTopAfter(std::vector<int>{1, 2}, clear), "container-overflow");
#if __has_include(<memory_resource>)
    std::pmr::monotonic_buffer_resource pool;
    EXPECT_DEATH(readTheTopAfter(std::pmr::vector<int>({1, 2}, &pool), pop), "container-overflow");
#endif
    // The marks follow the size: once a push has filled the slot again, it reads as any item.
    Stack<int> stack{1, 2};
    const int& top = stack.top();
    stack.pop();
    stack.push(3);
    EXPECT_EQ(top, 3);
}
#endif

} // namespace
