// GDB's view of a stack for programs that only import the stack module: such a program includes
// no header that embeds the printer, and a module unit cannot carry it (Clang 19 drops its
// file-scope asm), so stack::module holds this object too, and has the linker ask for the name it
// defines, which takes the object, and the printer with it, into every program that links it.
#include "stack_gdb.hpp"

extern "C" const char stack_module_gdb_printer = 0;
