# Runs PROGRAM under strace and checks that its failed check wrote the error's line to standard
# error in one write, so that no other thread's output can land inside it, then ended by abort.
#   STRACE  the tracer;  PROGRAM  a program built without exceptions;  WORK_DIR  for the trace
file(MAKE_DIRECTORY ${WORK_DIR})
set(trace ${WORK_DIR}/writes.trace)
execute_process(COMMAND ${STRACE} -f -qq -e trace=write -e signal=none -o ${trace} ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "the program went on past the failed check")
endif()
file(STRINGS ${trace} writes REGEX "write\\(2,")
list(LENGTH writes count)
if(NOT count EQUAL 1 OR NOT writes MATCHES [[write\(2, "The stack is empty\.\\n", 20\) = 20]])
  message(FATAL_ERROR "expected one write of the whole line to standard error; got ${count}:\n"
                      "${writes}\n(standard error: ${err})")
endif()
