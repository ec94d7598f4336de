# The test and benchmark frameworks: the installed ones where CMake finds them, and otherwise a
# pinned release, fetched and built with the project. FETCHCONTENT_SOURCE_DIR_GOOGLETEST (or
# _BENCHMARK) names a source tree to build in place of both the installed one and the download,
# as a build for another platform or standard library must.
include_guard(GLOBAL)
include(FetchContent)

FetchContent_Declare(googletest
  URL https://github.com/google/googletest/archive/refs/tags/release-1.12.1.tar.gz
  URL_HASH SHA256=81964fe578e9bd7c94dfdb09c8e4d6e6759e19967e397dbea48d1c10e45d0df2
  FIND_PACKAGE_ARGS NAMES GTest)
FetchContent_Declare(benchmark
  URL https://github.com/google/benchmark/archive/refs/tags/v1.7.1.tar.gz
  URL_HASH SHA256=6430e4092653380d9dc4ccb45a1e2dc9259d581f4866dc0759713126056bc1d7
  FIND_PACKAGE_ARGS)

# Built here, a framework's warnings are not this project's to mend, and it installs nothing.
function(stack_quiet_targets)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      get_target_property(imported ${target} IMPORTED)
      if(NOT imported)
        set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
      endif()
    endif()
  endforeach()
endfunction()

macro(stack_use_googletest)
  set(BUILD_GMOCK OFF CACHE BOOL "")
  set(INSTALL_GTEST OFF CACHE BOOL "")
  set(gtest_force_shared_crt ON CACHE BOOL "")
  FetchContent_MakeAvailable(googletest)
  stack_quiet_targets(gtest gtest_main)
endmacro()

macro(stack_use_benchmark)
  set(BENCHMARK_ENABLE_TESTING OFF CACHE BOOL "")
  set(BENCHMARK_ENABLE_INSTALL OFF CACHE BOOL "")
  set(BENCHMARK_INSTALL_DOCS OFF CACHE BOOL "")
  # Its own -Werror meets warnings newer compilers have added.
  set(BENCHMARK_ENABLE_WERROR OFF CACHE BOOL "")
  FetchContent_MakeAvailable(benchmark)
  stack_quiet_targets(benchmark benchmark_main)
endmacro()
