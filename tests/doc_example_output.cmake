# Runs PROGRAM (through RUNNER, a list that may be empty) and checks that what it prints, line by
# line, is the file EXPECTED; line ends may be CRLF, as on Windows.
execute_process(COMMAND ${RUNNER} ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "the example (exit status ${status}) printed\n${out}\nwhere its comments "
                      "say\n${expected}\n${err}")
endif()
