# stack::module, the stack as a C++20 module (include/stack.cppm), where this CMake, its generator
# and the compiler can build one: CMake 3.28 or later with Ninja or Visual Studio, and Clang 17
# (with its clang-scan-deps), GCC 14 or MSVC 19.34 or later. Elsewhere the project is as it was,
# and one message says why the module is left out.
set(STACK_MODULE OFF)
set(why)
if(CMAKE_VERSION VERSION_LESS 3.28)
  set(why "CMake ${CMAKE_VERSION} builds no C++20 modules; 3.28 or later does")
elseif(NOT CMAKE_GENERATOR MATCHES "^(Ninja|Visual Studio)")
  set(why "the ${CMAKE_GENERATOR} generator builds no C++20 modules; Ninja does")
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Clang 16 builds the module, but a file that imports it fails ("module 'stack' not found" from
  # CMake's build; errors inside libstdc++'s vector from a module precompiled by hand).
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 17)
    set(why "Clang ${CMAKE_CXX_COMPILER_VERSION} is older than 17")
  elseif(NOT CMAKE_CXX_COMPILER_CLANG_SCAN_DEPS)
    set(why "Clang has no clang-scan-deps beside it (Debian: clang-tools-${CMAKE_CXX_COMPILER_VERSION_MAJOR})")
  endif()
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
    set(why "GCC ${CMAKE_CXX_COMPILER_VERSION} is older than 14")
  endif()
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC")
  if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19.34)
    set(why "MSVC ${CMAKE_CXX_COMPILER_VERSION} is older than 19.34")
  endif()
else()
  set(why "CMake builds no C++20 modules with ${CMAKE_CXX_COMPILER_ID}")
endif()

if(why)
  message(STATUS "stack::module, the C++20 module, is left out: ${why}")
  return()
endif()
set(STACK_MODULE ON)

# Inside another project it is built only for a target that links it.
if(PROJECT_IS_TOP_LEVEL OR STACK_INSTALL)
  add_library(stack_module STATIC)
else()
  add_library(stack_module STATIC EXCLUDE_FROM_ALL)
endif()
add_library(stack::module ALIAS stack_module)
set_target_properties(stack_module PROPERTIES EXPORT_NAME module)
target_sources(stack_module PUBLIC
  FILE_SET CXX_MODULES BASE_DIRS ${PROJECT_SOURCE_DIR}/include
  FILES ${PROJECT_SOURCE_DIR}/include/stack.cppm)
target_link_libraries(stack_module PUBLIC stack_stack)
target_compile_features(stack_module PUBLIC cxx_std_20)
# GDB's printer, for a program that only imports the module (see debug/stack_gdb_module.cpp).
if(NOT WIN32 AND NOT APPLE)
  target_sources(stack_module PRIVATE ${PROJECT_SOURCE_DIR}/debug/stack_gdb_module.cpp)
  target_link_options(stack_module INTERFACE LINKER:--undefined=stack_module_gdb_printer)
endif()
