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
# What the builds that try C++20's additions use: the suite's standard, or C++20 where it is older.
if(STACK_CXX_STANDARD LESS 20)
  set(STACK_CXX20_STANDARD 20)
else()
  set(STACK_CXX20_STANDARD ${STACK_CXX_STANDARD})
endif()

function(stack_target_options target)
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD ${STACK_CXX_STANDARD}
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE
    $<$<CXX_COMPILER_ID:MSVC>:/W4 /permissive->
    $<$<NOT:$<CXX_COMPILER_ID:MSVC>>:-Wall -Wextra -Wpedantic -Wconversion -Wshadow>
    # Clang's DWARF 5 is more than valgrind 3.19 reads, and memcheck runs the demonstration.
    $<$<AND:$<CXX_COMPILER_ID:Clang>,$<CONFIG:Debug,RelWithDebInfo>>:-gdwarf-4>)
  if(STACK_SANITIZERS)
    # Every finding ends the program, so that a test cannot pass over one.
    target_compile_options(${target} PRIVATE -fsanitize=${STACK_SANITIZERS}
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=${STACK_SANITIZERS})
  endif()
endfunction()
