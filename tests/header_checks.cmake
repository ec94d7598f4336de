# Compiles a use of the header as a user might take it, and checks what the compiler says.
#   CHECK     alone: the header copied by itself into a folder of the user's must compile, without
#             the GDB script beside it; older: in C++14 the compiler must say in one line that it
#             needs C++17, and nothing more
#   COMPILER  the compiler;  FLAGS  its flags, as CMAKE_CXX_FLAGS has them;  SOURCE_DIR  the project;  WORK_DIR  ours
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
separate_arguments(FLAGS UNIX_COMMAND "${FLAGS}")
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
if(CHECK STREQUAL "alone")
  file(COPY ${SOURCE_DIR}/include/stack.hpp DESTINATION ${WORK_DIR})
  run(${COMPILER} ${FLAGS} -std=c++17 -fsyntax-only -I${WORK_DIR}
      ${SOURCE_DIR}/tests/strict/strict_use.cpp)
else()
  file(WRITE ${WORK_DIR}/use.cpp "#include \"stack.hpp\"\n")
  execute_process(COMMAND ${COMPILER} ${FLAGS} -std=c++14 -fsyntax-only -I${SOURCE_DIR}/include
                          ${WORK_DIR}/use.cpp
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX MATCHALL "error:[^\n]*" errors "${out}")
  list(LENGTH errors count)
  if(status EQUAL 0 OR NOT count EQUAL 1 OR NOT errors MATCHES "needs C\\+\\+17")
    message(FATAL_ERROR "expected one error that names C++17; the compiler said:\n${out}")
  endif()
endif()
