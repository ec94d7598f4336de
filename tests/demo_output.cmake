# Runs stack-demo with standard input at its end and checks every byte it writes.
#   DEMO      the program
#   EMULATOR  what runs it, when it is built for another platform (optional)
#   LINE_END  LF or CRLF, the platform's line end
if(LINE_END STREQUAL "CRLF")
  set(eol "\r\n")
else()
  set(eol "\n")
endif()

if(CMAKE_HOST_WIN32)
  set(nothing NUL)
else()
  set(nothing /dev/null)
endif()

execute_process(
  COMMAND ${EMULATOR} ${DEMO}
  INPUT_FILE ${nothing}
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err
  RESULT_VARIABLE status
  TIMEOUT 60)

set(expected "fox${eol}Brown${eol}Quick${eol}The${eol}The stack is empty.${eol}Press any key to continue . . . ")
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}, expected 0")
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "standard output was\n[${out}]\nexpected\n[${expected}]")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "standard error was not empty:\n${err}")
endif()
