# Writes the header that embeds GDB's printer for Stack<T> in the programs built with it, from the
# printer's one source, debug/stack_printer.py. Run it after changing the printer:
#   cmake -P cmake/embed_gdb_printer.cmake                    (writes include/stack_gdb.hpp)
#   cmake -DOUTPUT=<file> -P cmake/embed_gdb_printer.cmake    (writes <file>, as the test does)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT OUTPUT)
  set(OUTPUT ${root}/include/stack_gdb.hpp)
endif()
file(READ ${root}/debug/stack_printer.py text)
string(REGEX REPLACE "\n$" "" text "${text}")

# Each line of the script becomes an assembler .ascii directive inside a C string: a backslash
# or a quote is escaped once for the assembler and once more for C.
string(REPLACE [[\]] [[\\\\]] text "${text}")
string(REPLACE [["]] [[\\\"]] text "${text}")
string(REPLACE "\n" [[\\n\"\n"
        ".ascii \"]] text "${text}")

file(WRITE ${OUTPUT} [[
// Made by cmake/embed_gdb_printer.cmake from debug/stack_printer.py: edit that, then run this.
// Puts GDB's printer for Stack<T> into the program's .debug_gdb_scripts section, where GDB runs it
// once the program's folder is in its auto-load safe-path. The section merges equal strings, so
// the linker keeps one copy however many files include this header. STACK_NO_GDB_SCRIPT, defined
// before stack.hpp is included, leaves it out.
#pragma once

#if defined(__ELF__) && (defined(__GNUC__) || defined(__clang__)) && !defined(STACK_NO_GDB_SCRIPT)
// clang-format off
__asm__(".pushsection \".debug_gdb_scripts\", \"MS\", %progbits, 1\n"
        ".byte 4\n"
        ".ascii \"stack_printer\\n\"\n"
        ".ascii \"]] "${text}" [[\\n\"\n"
        ".byte 0\n"
        ".popsection\n");
// clang-format on
#endif
]])
