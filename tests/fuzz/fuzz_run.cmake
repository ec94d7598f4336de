# Runs the libFuzzer target for STACK_FUZZ_SECONDS (from the environment; 60 unless set) from the
# corpus and every input that ever showed a fault; fails on any finding, printing the input that
# shows it as a line for regressions.txt.
#   FUZZER  the target;  SPLIT  the replay program, which writes the inputs out as files
#   SOURCE_DIR  tests/fuzz;  WORK_DIR  a folder of this test's own
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../run.cmake)
set(seconds 60)
if(DEFINED ENV{STACK_FUZZ_SECONDS} AND NOT "$ENV{STACK_FUZZ_SECONDS}" STREQUAL "")
  set(seconds $ENV{STACK_FUZZ_SECONDS})
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/seeds ${WORK_DIR}/new)
run(${SPLIT} --split ${WORK_DIR}/seeds ${SOURCE_DIR}/corpus.txt ${SOURCE_DIR}/regressions.txt)

# New inputs go to a folder of the build's, never into the tree's corpus.
execute_process(COMMAND ${FUZZER} -max_total_time=${seconds} -print_final_stats=1
                        -artifact_prefix=${WORK_DIR}/ ${WORK_DIR}/new ${WORK_DIR}/seeds
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB findings ${WORK_DIR}/crash-* ${WORK_DIR}/leak-* ${WORK_DIR}/timeout-* ${WORK_DIR}/oom-*)
if(NOT status EQUAL 0 OR findings)
  set(shown "")
  foreach(finding IN LISTS findings)
    file(READ ${finding} hex HEX)
    string(APPEND shown "${finding}:\n${hex}\n")
  endforeach()
  string(REGEX MATCH "stack_fuzz: [^\n]*|ERROR: [^\n]*" what "${out}")
  message(FATAL_ERROR "the fuzzer found a fault after ${seconds} s at most: ${what}\n"
                      "the input, as a line for tests/fuzz/regressions.txt:\n${shown}\n"
                      "what the fuzzer said:\n${out}")
endif()
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs "${out}")
message(STATUS "clean after ${seconds} s (${runs})")
