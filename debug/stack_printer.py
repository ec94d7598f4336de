# GDB pretty-printer for Stack<T>: its size, then its items from the top down, as children, so
# that items with printers of their own (strings, containers, stacks) print through them.
# Embedded in programs built with stack.hpp (see stack_gdb.hpp, made from this file), or loaded by
# hand with: source /path/to/share/stack/stack_printer.py
import gdb
import gdb.printing


def _records(stack):
    """The first record and the number of records of a stack's array."""
    array = stack.cast(stack.type.fields()[0].type)
    try:  # libstdc++
        first = array["_M_impl"]["_M_start"]
        last = array["_M_impl"]["_M_finish"]
    except gdb.error:  # libc++
        first = array["__begin_"]
        last = array["__end_"]
    return first, int(last - first)


class StackPrinter:
    """Stack of N, top first = {top, ..., bottom}"""

    def __init__(self, value):
        self.first, self.count = _records(value)

    def to_string(self):
        return "Stack of %d, top first" % self.count if self.count else "empty Stack"

    def children(self):
        # Named by their place from the top, as LLDB, natvis and print array-indexes name them.
        for place in range(self.count):
            yield "[%d]" % place, (self.first + self.count - 1 - place).dereference()["data"]

    def display_hint(self):
        return "array"


def _lookup(value):
    kind = value.type
    if kind.code == gdb.TYPE_CODE_REF:
        kind = kind.target()
    name = kind.strip_typedefs().unqualified().tag
    if name is not None and name.startswith("Stack<"):
        return StackPrinter(value.referenced_value() if value.type.code == gdb.TYPE_CODE_REF
                            else value)
    return None


# Once per program (or per GDB session, when sourced), however many files include the header.
_objfile = gdb.current_objfile()
if not any(getattr(p, "__name__", "") == "stack" for p in (_objfile or gdb).pretty_printers):
    _lookup.__name__ = "stack"
    gdb.printing.register_pretty_printer(_objfile, _lookup)
