# LLDB formatter for Stack<T>: a summary with its size, and its items from the top down as
# children, so that items with formatters of their own print through them. Load it with:
#   command script import /path/to/share/stack/stack_lldb.py
import lldb


def _records(stack):
    """The address of the first record, the record type and the number of records."""
    array = stack.GetNonSyntheticValue().GetChildAtIndex(0).GetNonSyntheticValue()
    impl = array.GetChildMemberWithName("_M_impl")
    if impl.IsValid():  # libstdc++
        first = impl.GetChildMemberWithName("_M_start")
        last = impl.GetChildMemberWithName("_M_finish")
    else:  # libc++
        first = array.GetChildMemberWithName("__begin_")
        last = array.GetChildMemberWithName("__end_")
    record = first.GetType().GetPointeeType()
    size = record.GetByteSize()
    begin = first.GetValueAsUnsigned()
    count = (last.GetValueAsUnsigned() - begin) // size if size else 0
    return begin, record, count


class StackChildren:
    def __init__(self, stack, internal_dict):
        self.stack = stack
        self.update()

    def update(self):
        self.begin, self.record, self.count = _records(self.stack)
        data = self.record.GetFieldAtIndex(0)
        self.offset = data.GetOffsetInBytes()
        self.item = data.GetType()
        return False

    def num_children(self):
        return self.count

    def get_child_index(self, name):
        try:
            return int(name.lstrip("[").rstrip("]"))
        except ValueError:
            return -1

    def get_child_at_index(self, index):
        if not 0 <= index < self.count:
            return None
        position = self.count - 1 - index
        address = self.begin + position * self.record.GetByteSize() + self.offset
        return self.stack.CreateValueFromAddress("[%d]" % index, address, self.item)


def summary(stack, internal_dict):
    count = _records(stack)[2]
    return "Stack of %d, top first" % count if count else "empty Stack"


def __lldb_init_module(debugger, internal_dict):
    debugger.HandleCommand('type synthetic add -x "^Stack<.+>$" -l stack_lldb.StackChildren')
    debugger.HandleCommand('type summary add -x "^Stack<.+>$" -F stack_lldb.summary -e')
