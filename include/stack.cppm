// The stack as a C++20 module: `import stack;` gives what `#include "stack.hpp"` gives. It is made
// from the one header, so that its entities are the header's own, and a program may include the
// header in one file and import the module in another.
module;

#define STACK_DETAIL_MODULE
#include "stack.hpp"

export module stack;

export using ::EmptyKorrowException;
export using ::ViewMisuseException;
export using ::qElem;
export using ::Stack;

// The views' types, for code that names them rather than taking them as auto.
export namespace stack_detail {
using stack_detail::ItemIterator;
using stack_detail::ItemView;
} // namespace stack_detail

// Importers see what includers see: the records and the stack use the allocators they use, the
// views are borrowed views, and where the library formats ranges, a stack formats as std::stack.
STACK_DETAIL_USES_ALLOCATOR
#ifdef STACK_DETAIL_FORMATTER
STACK_DETAIL_FORMATTER
#endif
// The views' range traits stay in the global module fragment, where the header declared them, so
// that a program may include the header after it imports the module; naming them here keeps them
// reachable for importers.
#ifdef STACK_DETAIL_CONCEPTS
static_assert(
    std::ranges::enable_borrowed_range<stack_detail::ItemView<int, true, std::vector<qElem<int>>>>);
static_assert(std::ranges::enable_view<stack_detail::ItemView<int, true, std::vector<qElem<int>>>>);
#endif
