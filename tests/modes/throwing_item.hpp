// An item whose copy throws while Throwing::failing is set. Its copy is defined in the file built
// with exceptions, so that the file built without them can push it too.
#pragma once

struct Throwing {
    explicit Throwing(int number) noexcept : value(number) {}
    Throwing(const Throwing& other);
    Throwing& operator=(const Throwing& other) = default;
    ~Throwing() = default;

    int value;
    static bool failing;
};
