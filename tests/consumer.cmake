# Builds and runs the consumer project against the stack, as another project would take it.
#   USE         package: installs the stack project's build into a fresh prefix and finds it there;
#               source: takes the stack project's source folder with FetchContent
#   SOURCE_DIR  the stack project's source folder;  BINARY_DIR  its build folder
#   WORK_DIR    a folder of this test's own;  CONFIG  the build configuration
#   GENERATOR, CXX_COMPILER, CXX_FLAGS, TOOLCHAIN_FILE: as the stack project's build has them
#   RUNNER      what runs the consumer (a list; may be empty)
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\nfailed (${status}):\n${out}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
set(configure -S ${SOURCE_DIR}/tests/consumer -B ${build} -G ${GENERATOR} -DSTACK_USE=${USE}
  -DCMAKE_BUILD_TYPE=${CONFIG} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}")
if(TOOLCHAIN_FILE)
  list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
endif()

if(USE STREQUAL "package")
  run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix} --config ${CONFIG})

  # What was installed must stand on its own: nothing in it may point back at either tree.
  file(GLOB_RECURSE installed LIST_DIRECTORIES false ${prefix}/include/* ${prefix}/share/*)
  foreach(file IN LISTS installed)
    file(READ ${file} text)
    foreach(tree IN ITEMS ${SOURCE_DIR} ${BINARY_DIR})
      string(FIND "${text}" "${tree}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${file} names ${tree}")
      endif()
    endforeach()
  endforeach()
  foreach(expected include/stack.hpp share/cmake/stack/stackConfig.cmake
                   share/cmake/stack/stackConfigVersion.cmake share/cmake/stack/stackTargets.cmake)
    if(NOT EXISTS ${prefix}/${expected})
      message(FATAL_ERROR "${expected} was not installed")
    endif()
  endforeach()
  file(GLOB demo ${prefix}/bin/stack-demo*)
  if(NOT demo)
    message(FATAL_ERROR "stack-demo was not installed in bin")
  endif()

  list(APPEND configure -DCMAKE_PREFIX_PATH=${prefix})
  if(TOOLCHAIN_FILE)
    # A cross build finds packages only below its root folders.
    list(APPEND configure -DCMAKE_FIND_ROOT_PATH=${prefix})
  endif()
else()
  list(APPEND configure -DSTACK_SOURCE_DIR=${SOURCE_DIR})
endif()

run(${CMAKE_COMMAND} ${configure})
run(${CMAKE_COMMAND} --build ${build} --config ${CONFIG})
file(GLOB_RECURSE consumer LIST_DIRECTORIES false ${build}/consumer ${build}/consumer.exe)
if(NOT consumer)
  message(FATAL_ERROR "no consumer program was built")
endif()
run(${RUNNER} ${consumer})
