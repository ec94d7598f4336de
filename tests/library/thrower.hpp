// A shared library that throws the stack's error, built with hidden visibility.
#pragma once

#if defined(__GNUC__)
#define THROWER_API __attribute__((visibility("default")))
#else
#define THROWER_API
#endif

// Asks an empty stack for its top.
THROWER_API void topOfAnEmptyStack();
