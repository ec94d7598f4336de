# Options for the project's own targets, never set on a consumer of the library: standard C++17
# without compiler extensions, the warnings the code is kept free of, and the sanitizers asked for.
set(STACK_SANITIZERS "" CACHE STRING
  "Sanitizers for the project's own programs, as -fsanitize takes them (address,undefined)")

function(stack_target_options target)
  set_target_properties(${target} PROPERTIES
    CXX_STANDARD 17
    CXX_STANDARD_REQUIRED ON
    CXX_EXTENSIONS OFF)
  target_compile_options(${target} PRIVATE
    $<$<CXX_COMPILER_ID:MSVC>:/W4 /permissive->
    $<$<NOT:$<CXX_COMPILER_ID:MSVC>>:-Wall -Wextra -Wpedantic -Wconversion -Wshadow>)
  if(STACK_SANITIZERS)
    # Every finding ends the program, so that a test cannot pass over one.
    target_compile_options(${target} PRIVATE -fsanitize=${STACK_SANITIZERS}
      -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=${STACK_SANITIZERS})
  endif()
endfunction()
