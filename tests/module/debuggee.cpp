// Holds a stack for GDB to print in a program that only imports the module, then stops where the
// debugger waits for it.
import stack;

// Not inlined, so that the debugger can stop in it and look at its caller's stack.
__attribute__((noinline)) void stopHere(const void* /*unused*/) {}

int main()
{
    const Stack<int> numbers{1, 2, 3};
    stopHere(&numbers);
    return numbers.size() == 3 ? 0 : 1;
}
