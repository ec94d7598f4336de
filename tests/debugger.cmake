# Builds a small program holding stacks and prints them in a debugger, in batch mode; fails unless
# each shows as a stack: its size and its items from the top, and nothing of its insides.
#   DEBUGGER    gdb or lldb, as found;  COMPILER, FLAGS: what builds the program (FLAGS a list)
#   MODE        embedded: the printer the header puts into the program, allowed by GDB's
#               auto-load safe-path; sourced: a program built with STACK_NO_GDB_SCRIPT, which
#               must carry no script, and the printer loaded from its file; installed: both of
#               these, against the library as installed from BINARY_DIR; lldb: the formatter
#               imported from its file
#   STRINGS     formatted, or raw where the debugger has no view of the library's strings
#   SOURCE_DIR  the project's folder;  BINARY_DIR  its build;  WORK_DIR  a folder of this test's
#   OBJDUMP     what lists a program's sections;  LLDB_PYTHONPATH  where LLDB's own module is
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(include ${SOURCE_DIR}/include)
set(share ${SOURCE_DIR}/debug)
if(MODE STREQUAL "installed")
  run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${WORK_DIR}/prefix --component library)
  set(include ${WORK_DIR}/prefix/include/stack)
  set(share ${WORK_DIR}/prefix/share/stack)
endif()

function(build program)
  run(${COMPILER} ${FLAGS} -std=c++17 -g -O0 -I${include} ${ARGN}
      ${SOURCE_DIR}/tests/debug/debuggee.cpp -o ${WORK_DIR}/${program})
endfunction()

# The program stops in stopHere; the stacks are its caller's.
set(names words empty numbers nested holder pooled seen)
function(debug program)
  set(program ${WORK_DIR}/${program})
  if(DEBUGGER MATCHES "lldb")
    set(command ${CMAKE_COMMAND} -E env PYTHONHOME=/usr PYTHONPATH=${LLDB_PYTHONPATH}
        ${DEBUGGER} --batch --no-lldbinit -o "command script import ${share}/stack_lldb.py"
        -o "breakpoint set -n stopHere" -o run -o "frame select 1")
    foreach(name IN LISTS names)
      list(APPEND command -o "frame variable ${name}")
    endforeach()
    # What IDEs read through the SB API: the count of children, and the last of them.
    list(APPEND command -o [[script (lambda v: print("numbers has", v.GetNumChildren(), "children, the last", v.GetChildAtIndex(v.GetNumChildren() - 1).GetValue()))(lldb.frame.FindVariable("numbers"))]])
  else()
    # The stacks as GDB prints them, then as its machine interface, which IDEs read, names their
    # children.
    set(command ${DEBUGGER} -batch -nx ${ARGN} -ex "break stopHere" -ex run -ex up)
    foreach(name IN LISTS names)
      list(APPEND command -ex "print ${name}")
    endforeach()
    list(APPEND command -ex [[interpreter-exec mi "-enable-pretty-printing"]]
         -ex [[interpreter-exec mi "-var-create numbers * numbers"]]
         -ex [[interpreter-exec mi "-var-list-children --all-values numbers"]])
  endif()
  run(${command} ${program})
  # One line, single spaces: what GDB prints on one line LLDB lays out one child a line.
  string(REGEX REPLACE "[ \t\r\n]+" " " shown "${out}")
  set(shown "${shown}" PARENT_SCOPE)
  set(printed "${out}" PARENT_SCOPE)
endfunction()

function(expect program)
  if(DEBUGGER MATCHES "lldb")
    set(i "\\[[0-9]\\] = ")
    set(open " { ")
    set(sep " ")
    set(close " }")
  else()
    set(i "")
    set(open " = {")
    set(sep ", ")
    set(close "}")
  endif()
  set(top "Stack of ([0-9]), top first${open}")
  if(STRINGS STREQUAL "formatted")
    set(words "Stack of 4, top first${open}${i}\"fox\"${sep}${i}\"Brown\"${sep}${i}\"Quick\"${sep}${i}\"The\"${close}")
  else()
    set(words "Stack of 4, top first${open}.*fox.*Brown.*Quick.*The")
  endif()
  set(wanted
    "${words}"
    "empty Stack"
    "Stack of 3, top first${open}${i}3${sep}${i}2${sep}${i}1${close}"
    "Stack of 2, top first${open}${i}Stack of 2, top first${open}${i}2${sep}${i}1${close}${sep}${i}Stack of 1, top first${open}${i}9${close}${close}"
    "stack = Stack of 1, top first${open}${i}42${close}"
    "Stack of 2, top first${open}${i}5${sep}${i}4${close}")
  if(DEBUGGER MATCHES "lldb")
    # A reference, after the address LLDB shows for any, shows as the stack it refers to.
    list(APPEND wanted "numbers has 3 children, the last 1"
         "seen = 0x[0-9a-f]+ Stack of 3, top first:? ?{ ${i}3${sep}${i}2${sep}${i}1${close}")
  else()
    # A reference shows as the stack it refers to, without the reference's type and address.
    if(shown MATCHES "&\\) @0x")
      message(FATAL_ERROR "${program}: GDB showed a reference to a stack as a reference:\n${printed}")
    endif()
    # Each child named by its place from the top, as LLDB and natvis name them.
    list(APPEND wanted [[name="numbers\.\[0\]",exp="\[0\]",numchild="0",value="3"]]
         [[name="numbers\.\[2\]",exp="\[2\]",numchild="0",value="1"]])
  endif()
  foreach(pattern IN LISTS wanted)
    if(NOT shown MATCHES "${pattern}")
      message(FATAL_ERROR "${program}: no match for\n  ${pattern}\nin what ${DEBUGGER} printed:\n${printed}")
    endif()
  endforeach()
  # Fields and base classes, looked for only where they would show: not in the type names that
  # LLDB prints before each variable, or GDB's machine interface beside it, which hold the
  # stack's container.
  string(REGEX REPLACE "\\([^()]*Stack<[^()]*\\) " "" values "${shown}")
  string(REGEX REPLACE "type=\"[^\"]*\"" "" values "${values}")
  foreach(inside IN ITEMS "extra = " qElem _M_impl __begin_ "std::vector<")
    string(FIND "${values}" "${inside}" at)
    if(NOT at EQUAL -1)
      message(FATAL_ERROR "${program}: ${DEBUGGER} showed the stack's insides (${inside}):\n${printed}")
    endif()
  endforeach()
endfunction()

function(expect_no_script program)
  run(${OBJDUMP} -h ${WORK_DIR}/${program})
  if(out MATCHES "debug_gdb_scripts")
    message(FATAL_ERROR "${program}, built with STACK_NO_GDB_SCRIPT, carries a GDB script")
  endif()
endfunction()

if(MODE STREQUAL "lldb")
  build(program)
  debug(program)
  expect(program)
  return()
endif()
if(MODE STREQUAL "embedded" OR MODE STREQUAL "installed")
  build(embedded)
  debug(embedded -iex "add-auto-load-safe-path ${WORK_DIR}")
  expect(embedded)
endif()
if(MODE STREQUAL "sourced" OR MODE STREQUAL "installed")
  build(sourced -DSTACK_NO_GDB_SCRIPT)
  expect_no_script(sourced)
  debug(sourced -ex "source ${share}/stack_printer.py")
  expect(sourced)
endif()
