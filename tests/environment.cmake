# Configures a build folder of the stack project (the library alone) with CXX naming one compiler,
# then asks for another compiler, then for other CXXFLAGS: each must stop, saying how to start
# afresh, and --fresh must then take the compiler asked for. A CXX of a bare name or with flags,
# or beside a compiler given on the command line, must not stop the same folder again.
#   SOURCE_DIR  the project;  WORK_DIR  a folder of this test's;  GENERATOR  as this build's
#   FIRST, SECOND  two compilers that are not the same
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR} -G ${GENERATOR}
  -DSTACK_BUILD_DEMO=OFF -DSTACK_BUILD_TESTS=OFF -DSTACK_INSTALL=OFF)

# configure_with(CXX CXXFLAGS [ARGUMENTS...]): leaves the status in `status`, the output in `out`.
function(configure_with cxx cxxflags)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env CXX=${cxx} CXXFLAGS=${cxxflags} ${configure}
    ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(status ${status} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_configured what)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}:\n${out}")
  endif()
endfunction()

function(expect_stop what)
  if(status EQUAL 0 OR NOT out MATCHES "--fresh")
    message(FATAL_ERROR "${what}: the configure run did not stop saying how to start afresh:\n${out}")
  endif()
endfunction()

configure_with(${FIRST} "")
expect_configured("the first configure run failed")
configure_with(${FIRST} "")
expect_configured("a second run with the same environment failed")
configure_with(${SECOND} "")
expect_stop("CXX=${SECOND}")
configure_with(${FIRST} -O1)
expect_stop("CXXFLAGS=-O1")

configure_with(${SECOND} "" --fresh)
expect_configured("--fresh with CXX=${SECOND} failed")
file(STRINGS ${WORK_DIR}/CMakeCache.txt compiler REGEX "^CMAKE_CXX_COMPILER:")
string(REGEX REPLACE "^[^=]*=" "" compiler "${compiler}")
file(REAL_PATH ${compiler} compiler)
file(REAL_PATH ${SECOND} second)
if(NOT compiler STREQUAL second)
  message(FATAL_ERROR "--fresh with CXX=${SECOND} configured ${compiler}")
endif()

# CXX as users export it: a bare name, found on PATH, and a name with flags after it. Each is the
# compiler the folder was configured with, so the same environment configures again.
get_filename_component(bare ${FIRST} NAME)
foreach(cxx IN ITEMS "${bare}" "${bare} -O0")
  configure_with("${cxx}" "" --fresh)
  expect_configured("the first configure run with CXX='${cxx}' failed")
  configure_with("${cxx}" "")
  expect_configured("CXX='${cxx}' again stopped the configure run")
endforeach()

# A compiler given on the command line is the folder's own choice, which the environment never
# made: a CXX that names another is not looked at.
configure_with(${FIRST} "" --fresh -DCMAKE_CXX_COMPILER=${SECOND})
expect_configured("the configure run with -DCMAKE_CXX_COMPILER=${SECOND} failed")
configure_with(${FIRST} "")
expect_configured("CXX=${FIRST} stopped a folder configured with -DCMAKE_CXX_COMPILER")
