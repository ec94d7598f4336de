# stack::stack for an install made by Meson, which exports no CMake targets of its own: the target
# that CMake's install exports, found from this file's folder (share/cmake/stack) as CMake's is.
get_filename_component(_stack_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET stack::stack)
  add_library(stack::stack INTERFACE IMPORTED)
  set_target_properties(stack::stack PROPERTIES
    INTERFACE_COMPILE_FEATURES "cxx_std_17"
    INTERFACE_INCLUDE_DIRECTORIES "${_stack_prefix}/include/stack"
    INTERFACE_SOURCES "$<$<CXX_COMPILER_ID:MSVC>:${_stack_prefix}/share/stack/stack.natvis>")
endif()
unset(_stack_prefix)
