# Builds and runs tests/module/, a project that imports the stack as a C++20 module, with the CMake
# that runs this script.
#   USE          source: through FetchContent from SOURCE_DIR; package: from the library installed
#                out of BINARY_DIR, this build, into a folder of the test's own
#   COMPILER     the compiler the project is built with;  WORK_DIR  a folder of this test's
#   GDB          GDB, where it is found: it must show a stack as a stack in a program that only
#                imports the module
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

set(options -DSTACK_USE=${USE})
if(USE STREQUAL "package")
  run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${WORK_DIR}/prefix --component library)
  list(APPEND options -DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix)
else()
  list(APPEND options -DSTACK_SOURCE_DIR=${SOURCE_DIR})
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/module -B ${WORK_DIR}/build -G Ninja
    -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_BUILD_TYPE=Debug ${options})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/imports)
run(${WORK_DIR}/build/mixed)
run(${WORK_DIR}/build/importThenInclude)
run(${WORK_DIR}/build/includeThenImport)
if(GDB)
  run(${GDB} -batch -nx -iex "add-auto-load-safe-path ${WORK_DIR}/build" -ex "break stopHere"
      -ex run -ex up -ex "print numbers" ${WORK_DIR}/build/debuggee)
  if(NOT out MATCHES "= Stack of 3, top first = {3, 2, 1}")
    message(FATAL_ERROR "GDB does not show the importer's stack as a stack:\n${out}")
  endif()
endif()
