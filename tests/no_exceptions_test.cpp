// The stack in a program built without exceptions: a failed check ends the program by abort,
// with the error's message; everything else behaves as with exceptions.
#include "stack.hpp"
#include "support.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#if __has_include(<memory_resource>)
#include <memory_resource>
#endif
#include <optional>
#include <string>
#include <vector>

#if defined(__cpp_exceptions) || defined(_CPPUNWIND)
#error "this test must be built without exceptions"
#endif

namespace {

using Strings = std::vector<std::string>;

// Ends the program by abort, saying why on standard error.
#ifdef _WIN32
#define EXPECT_EMPTY_CHECK_ENDS_THE_PROGRAM(statement)                                             \
    EXPECT_DEATH(statement, "^The stack is empty\\.\r?\n")
#else
// Passes only if SIGABRT ends the child process and its standard error holds the message alone:
// the pattern is anchored at both ends, so any text before or after it fails.
#define EXPECT_EMPTY_CHECK_ENDS_THE_PROGRAM(statement)                                             \
    EXPECT_EXIT(statement, ::testing::KilledBySignal(SIGABRT), "^The stack is empty\\.\n$")
#endif

TEST(WithoutExceptionsDeathTest, ACheckThatFindsTheStackEmptyEndsTheProgram)
{
    // Each death statement runs in a newly started copy of the test program, which repeats this
    // test up to that statement, rather than in a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Stack<std::string> stack;
    EXPECT_EMPTY_CHECK_ENDS_THE_PROGRAM(stack.top());
    EXPECT_EMPTY_CHECK_ENDS_THE_PROGRAM(std::as_const(stack).top());
    EXPECT_EMPTY_CHECK_ENDS_THE_PROGRAM(stack.pop());
    EXPECT_EMPTY_CHECK_ENDS_THE_PROGRAM(stack.popChained(""));
    EXPECT_EMPTY_CHECK_ENDS_THE_PROGRAM(static_cast<void>(stack.popValue()));
    // A stack emptied by pop must end the program just as one that never held an item.
    stack.push("a");
    stack.pop();
    EXPECT_EMPTY_CHECK_ENDS_THE_PROGRAM(stack.top());
}

TEST(WithoutExceptions, TheNonThrowingChecksStillAnswer)
{
    Stack<std::string> stack;
    EXPECT_EQ(stack.tryTop(), nullptr);
    EXPECT_EQ(stack.tryPop(), std::nullopt);
    stack.push("a");
    // Reading through tryTop leaves the item in place, so the tryPop after it still returns "a"
    // and only then is the stack empty.
    EXPECT_EQ(*stack.tryTop(), "a");
    EXPECT_EQ(stack.tryPop(), std::optional<std::string>("a"));
    EXPECT_TRUE(stack.empty());
}

TEST(WithoutExceptions, EveryOtherMemberWorksAsBefore)
{
    Stack<std::string> stack{"a", "b"};
    stack.pushChained("c").pushChained(std::string("d"));
    // The arguments go to the string's constructor, count then character, and emplace returns the
    // new item: "ee".
    EXPECT_EQ(stack.emplace(std::size_t{2}, 'e'), "ee");
    EXPECT_EQ(stack.popValue(), "ee");
    // Takes off "d", leaving a, b, c.
    stack.popChained("");
    EXPECT_EQ(stack.top(), "c");
    const std::vector<std::string> items{"x", "y"};
    Stack<std::string> other(items.begin(), items.end());
    // The bottom items decide: "a" is less than "x", although this stack holds more items.
    EXPECT_TRUE(stack < other);
    stack.swap(other);
    EXPECT_EQ(contentsOf(stack), items);
    EXPECT_EQ(contentsOf(other), (Strings{"a", "b", "c"}));

    stack.push_range(std::vector<std::string>{"p", "q"});
    // The view reads the stack that is growing, so push_range must append only the items present
    // at the call, top first: x, y, p, q gains q, p, y, x.
    stack.push_range(stack.fromTop());
    EXPECT_EQ(Strings(stack.fromBottom().begin(), stack.fromBottom().end()),
              (Strings{"x", "y", "p", "q", "q", "p", "y", "x"}));
    // Index 0 of this view is the top, here the "x" pushed last.
    EXPECT_EQ(stack.fromTop()[0], "x");

    // A unique_ptr cannot be copied, so push and popValue have to move it in and out.
    Stack<std::unique_ptr<int>> owners;
    owners.push(std::make_unique<int>(1));
    EXPECT_EQ(*owners.popValue(), 1);

    // Named, as code written for both modes names it.
    const EmptyKorrowException error;
    EXPECT_STREQ(error.what(), "The stack is empty.");
}

#ifdef __cpp_lib_memory_resource
TEST(WithoutExceptions, AStackOverAMemoryResourceWorksAsAnyOther)
{
    // Declared before the stack so that it is destroyed after it, as the stack's memory comes from
    // it.
    std::pmr::monotonic_buffer_resource pool;
    Stack<std::string, std::pmr::vector<std::string>> stack(&pool);
    stack.push_range(std::vector<std::string>{"a", "b"});
    EXPECT_EQ(stack.popValue(), "b");
    EXPECT_EQ(stack.get_allocator().resource(), &pool);
    // One item is left, so the first pop succeeds and the second ends the program. The inner
    // parentheses keep the comma from splitting the macro's argument.
    EXPECT_EMPTY_CHECK_ENDS_THE_PROGRAM((stack.pop(), stack.pop()));
}
#endif

} // namespace
