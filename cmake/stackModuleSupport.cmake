# Whether this CMake, its generator and the C++ compiler can build stack::module, the stack as a
# C++20 module: CMake 3.28 or later with Ninja or Visual Studio, and Clang 17 (with its
# clang-scan-deps), GCC 14 or MSVC 19.34 or later. The stack's own build asks it, and so does its
# installed package, of the project that asks for the module.
#   stack_module_unsupported(WHY)   sets WHY to the reason it cannot, or to "" where it can
function(stack_module_unsupported out)
  set(why "")
  if(CMAKE_VERSION VERSION_LESS 3.28)
    set(why "CMake ${CMAKE_VERSION} builds no C++20 modules; 3.28 or later does")
  elseif(NOT CMAKE_GENERATOR MATCHES "^(Ninja|Visual Studio)")
    set(why "the ${CMAKE_GENERATOR} generator builds no C++20 modules; Ninja does")
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Clang 16 builds the module, but a file that imports it fails ("module 'stack' not found"
    # from CMake's build; errors inside libstdc++'s vector from a module precompiled by hand).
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
  set(${out} "${why}" PARENT_SCOPE)
endfunction()
