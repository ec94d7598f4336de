# stack::module, the stack as a C++20 module (include/stack.cppm), where this CMake, its generator
# and the compiler can build one (stackModuleSupport.cmake). Elsewhere the project is as it was.
# In this project's own build one line says why the module is left out where it is; inside
# another, that line is for CMake's verbose output, as the parent may never ask for the module.
include(${CMAKE_CURRENT_LIST_DIR}/stackModuleSupport.cmake)
set(STACK_MODULE OFF)
stack_module_unsupported(why)
if(why)
  if(PROJECT_IS_TOP_LEVEL)
    message(STATUS "stack::module, the C++20 module, is left out: ${why}")
  else()
    message(VERBOSE "stack::module, the C++20 module, is left out: ${why}")
  endif()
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
