# Installs the library with its module from BINARY_DIR, and asks the package for stack::module from
# projects that cannot have it: each must be told why, and still find stack::stack.
#   SOURCE_DIR  the project;  BINARY_DIR  this build, which has the module;  WORK_DIR  a folder
#   of this test's;  MODULE_COMPILER  a compiler that builds the module;  GNU_COMPILER  a g++
#   older than 14 (may be empty);  OLD_CLANG  a clang++ older than 17 (may be empty);
#   OLD_CMAKE  a CMake older than 3.28 (may be empty);  MINGW  whether a 32-bit mingw-w64 g++ is
#   there
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${WORK_DIR}/prefix --component library)
set(package ${WORK_DIR}/prefix/share/cmake/stack)

# A project named NAME, of cmake_minimum_required VERSION, that asks for the module: configured
# with CMAKE and the options after it, it must fail, saying WHY; asking for stack::stack alone it
# must be configured.
function(refused name version why cmake)
  set(folder ${WORK_DIR}/${name})
  file(WRITE ${folder}/CMakeLists.txt "cmake_minimum_required(VERSION ${version})
project(refused LANGUAGES CXX)
find_package(stack 1 CONFIG REQUIRED COMPONENTS \${COMPONENTS})
if(NOT TARGET stack::stack)
  message(FATAL_ERROR \"no stack::stack\")
endif()
")
  execute_process(COMMAND ${cmake} -S ${folder} -B ${folder}/module -G Ninja -Dstack_DIR=${package}
                          -DCOMPONENTS=module ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \n]+" " " said "${out}")
  if(status EQUAL 0 OR NOT said MATCHES "stack::module is not found: ${why}")
    message(FATAL_ERROR "${name}: the package did not say that ${why}:\n${out}")
  endif()
  run(${cmake} -S ${folder} -B ${folder}/stack -G Ninja -Dstack_DIR=${package} -DCOMPONENTS=stack
      ${ARGN})
endfunction()

refused(policy 3.25 "CMake scans this project's sources for imports only under policy CMP0155"
        ${CMAKE_COMMAND} -DCMAKE_CXX_COMPILER=${MODULE_COMPILER})
if(GNU_COMPILER)
  refused(gcc 3.28 "GCC [0-9.]+ is older than 14" ${CMAKE_COMMAND}
          -DCMAKE_CXX_COMPILER=${GNU_COMPILER})
endif()
if(OLD_CLANG)
  refused(clang 3.28 "Clang [0-9.]+ is older than 17" ${CMAKE_COMMAND}
          -DCMAKE_CXX_COMPILER=${OLD_CLANG})
endif()
if(OLD_CMAKE)
  refused(cmake 3.25 "CMake [0-9.]+ builds no C\\+\\+20 modules; 3\\.28 or later does" ${OLD_CMAKE}
          -DCMAKE_CXX_COMPILER=${MODULE_COMPILER})
endif()
# A 32-bit project finds the package, whose version suits every architecture, and is refused the
# module, built for 64-bit programs; configured only, so that no 32-bit runtime is needed.
refused(bits32 3.28 "its library is built for 64-bit programs" ${CMAKE_COMMAND}
        -DCMAKE_CXX_COMPILER=${MODULE_COMPILER} -DCMAKE_CXX_FLAGS=-m32
        -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY)
# The 32-bit Windows cross compiler of the win32 builds: a GCC without modules, in a 32-bit
# project that takes a package built with them.
if(MINGW)
  refused(mingw 3.28 "GCC [0-9.]+ is older than 14" ${CMAKE_COMMAND}
          -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/mingw-w64-i686.cmake)
endif()
