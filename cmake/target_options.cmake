# Options for the project's own targets, never set on a consumer of the library: the standard the
# suite is built in, without compiler extensions, the warnings the code is kept free of, and the
# sanitizers asked for.
set(STACK_SANITIZERS "" CACHE STRING
  "Sanitizers for the project's own programs, as -fsanitize takes them (address,undefined)")
# One switch for the standard of the whole suite: C++17 unless CMAKE_CXX_STANDARD says otherwise.
if(CMAKE_CXX_STANDARD)
  set(stack_default_standard ${CMAKE_CXX_STANDARD})
else()
  set(stack_default_standard 17)
endif()
set(STACK_CXX_STANDARD ${stack_default_standard} CACHE STRING
  "The C++ standard the programs and tests are built in (17, 20, 23 or 26)")
# A preset hands it on from the environment, where it may be unset.
if(STACK_CXX_STANDARD STREQUAL "")
  set_property(CACHE STACK_CXX_STANDARD PROPERTY VALUE ${stack_default_standard})
endif()
set_property(CACHE STACK_CXX_STANDARD PROPERTY STRINGS 17 20 23 26)
if(NOT STACK_CXX_STANDARD MATCHES "^(17|20|23|26)$")
  message(FATAL_ERROR "STACK_CXX_STANDARD is ${STACK_CXX_STANDARD}: 17, 20, 23 or 26")
endif()
# A CMake older than the compiler may not know its flag for the newest standard (CMake 3.25 has
# none for Clang's C++26): there the targets ask for no standard of CMake's, and the flag is given
# as a compile option.
set(STACK_CXX_STANDARD_FLAG)
if(STACK_CXX_STANDARD EQUAL 26 AND NOT cxx_std_26 IN_LIST CMAKE_CXX_COMPILE_FEATURES
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(STACK_CXX_STANDARD_FLAG -std=c++2c)
endif()
# What the builds that try C++20's additions use: the suite's standard, or C++20 where it is older.
if(STACK_CXX_STANDARD LESS 20)
  set(STACK_CXX20_STANDARD 20)
else()
  set(STACK_CXX20_STANDARD ${STACK_CXX_STANDARD})
endif()

# The standard, as a target's CXX_STANDARD, with the flag CMake does not know where it does not.
function(stack_cxx_standard target standard)
  if(standard EQUAL 26 AND STACK_CXX_STANDARD_FLAG)
    set_target_properties(${target} PROPERTIES CXX_STANDARD_REQUIRED OFF CXX_EXTENSIONS ON)
    target_compile_options(${target} PRIVATE ${STACK_CXX_STANDARD_FLAG})
  else()
    set_target_properties(${target} PROPERTIES CXX_STANDARD ${standard})
  endif()
endfunction()

# The compiler's option for the standard, for a command line that no target's properties make.
function(stack_cxx_standard_option variable standard)
  if(standard EQUAL 26 AND STACK_CXX_STANDARD_FLAG)
    set(${variable} ${STACK_CXX_STANDARD_FLAG} PARENT_SCOPE)
  else()
    set(${variable} ${CMAKE_CXX${standard}_STANDARD_COMPILE_OPTION} PARENT_SCOPE)
  endif()
endfunction()

function(stack_target_options target)
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF)
  stack_cxx_standard(${target} ${STACK_CXX_STANDARD})
  target_compile_options(${target} PRIVATE
    $<$<CXX_COMPILER_ID:MSVC>:/W4 /permissive->
    $<$<NOT:$<CXX_COMPILER_ID:MSVC>>:-Wall -Wextra -Wpedantic -Wconversion -Wshadow>
    # Clang's DWARF 5 is more than valgrind 3.19 reads, and memcheck runs the demonstration: DWARF
    # 4 wherever there is debug information, which this option alone does not ask for.
    $<$<CXX_COMPILER_ID:Clang>:-fdebug-default-version=4>)
  if(STACK_SANITIZERS)
    # Every finding ends the program, so that a test cannot pass over one.
    target_compile_options(${target} PRIVATE -fsanitize=${STACK_SANITIZERS}
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=${STACK_SANITIZERS})
  endif()
endfunction()
