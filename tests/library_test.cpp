// The error thrown inside a shared library reaches a handler for its own type in the program.
#include "library/thrower.hpp"
#include "stack.hpp"

#include <gtest/gtest.h>

#include <exception>

namespace {

TEST(EmptyKorrowException, ThrownInASharedLibraryIsCaughtByItsOwnType)
{
    try {
        topOfAnEmptyStack();
    } catch (const EmptyKorrowException& error) {
        EXPECT_STREQ(error.what(), "The stack is empty.");
        return;
    } catch (const std::exception& error) {
        FAIL() << "caught only as std::exception (\"" << error.what()
               << "\"): the library and the program each have their own EmptyKorrowException";
    }
    FAIL() << "nothing was thrown";
}

} // namespace
