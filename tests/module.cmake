# Builds and runs tests/module/, a project that imports the stack as a C++20 module, with the CMake
# that runs this script.
#   USE          source: through FetchContent from SOURCE_DIR; package: from the library installed
#                out of BINARY_DIR, this build, into a folder of the test's own
#   COMPILER     the compiler the project is built with;  WORK_DIR  a folder of this test's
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
