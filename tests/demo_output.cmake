# Runs stack-demo with standard input at its end and checks every byte it writes.
#   DEMO     the program
#   RUNNER   what runs it, such as an emulator or a memory checker (a list; may be empty)
#   WINDOWS  true for a Windows build: CRLF line ends, and the command processor's pause prompt
#   NAME     the test's name, for the files that keep what the program wrote
if(CMAKE_HOST_WIN32)
  set(nothing NUL)
else()
  set(nothing /dev/null)
endif()

# The output goes to files: execute_process would turn CRLF into LF in a variable.
execute_process(
  COMMAND ${RUNNER} ${DEMO}
  INPUT_FILE ${nothing}
  OUTPUT_FILE ${NAME}.out
  ERROR_FILE ${NAME}.err
  RESULT_VARIABLE status
  TIMEOUT 120)
file(READ ${NAME}.out out)
file(READ ${NAME}.out outHex HEX)
file(READ ${NAME}.err err)

if(WINDOWS)
  set(eol "\r\n")
  # Windows' own command processor and Wine's word the prompt differently.
  set(prompt "Press any key to continue")
else()
  set(eol "\n")
  # At the end of its input the wait ends at once, and its line with it.
  set(prompt "Press any key to continue . . . \n")
endif()
set(lines "fox${eol}Brown${eol}Quick${eol}The${eol}The stack is empty.${eol}")

if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}, expected 0; standard error:\n${err}")
endif()
string(HEX "${lines}${prompt}" expectedHex)
string(LENGTH "${expectedHex}" length)
string(SUBSTRING "${outHex}" 0 ${length} headHex)
if(NOT headHex STREQUAL expectedHex OR (NOT WINDOWS AND NOT outHex STREQUAL expectedHex))
  message(FATAL_ERROR "standard output was\n[${out}]\n(${outHex})\nexpected\n[${lines}${prompt}]"
                      "\n(${expectedHex})")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "standard error was not empty:\n${err}")
endif()
