# Stops a configure run where the environment names another compiler, or other CXXFLAGS, than the
# build folder took from it when it was first configured: CMake reads both only then, and would
# otherwise build on with the old ones unnoticed. Where a preset, the command line or a toolchain
# file chose them, the environment never counted, and is not looked at.
set(stack_afresh "Configure the folder afresh to take them: add --fresh to the command (cmake \
--workflow --preset test --fresh), or remove ${CMAKE_BINARY_DIR}.")

if(NOT DEFINED CACHE{STACK_ENVIRONMENT_CXX})
  # The first run: remember what the environment chose, if it chose.
  if(NOT DEFINED CACHE{CMAKE_CXX_COMPILER} AND NOT CMAKE_TOOLCHAIN_FILE)
    set(STACK_ENVIRONMENT_CXX ON CACHE INTERNAL "The environment chose the compiler")
  else()
    set(STACK_ENVIRONMENT_CXX OFF CACHE INTERNAL "The environment chose the compiler")
  endif()
  if(NOT DEFINED CACHE{CMAKE_CXX_FLAGS})
    set(STACK_ENVIRONMENT_CXXFLAGS "$ENV{CXXFLAGS}" CACHE INTERNAL "CXXFLAGS at the first run")
  endif()
  return()
endif()

if(STACK_ENVIRONMENT_CXX AND NOT "$ENV{CXX}" STREQUAL "")
  separate_arguments(stack_asked NATIVE_COMMAND "$ENV{CXX}")
  list(GET stack_asked 0 stack_asked)
  find_program(stack_asked_path NAMES ${stack_asked} NO_CACHE)
  set(stack_asked_real ${stack_asked})
  if(stack_asked_path)
    file(REAL_PATH ${stack_asked_path} stack_asked_real)
  endif()
  file(REAL_PATH ${CMAKE_CXX_COMPILER} stack_configured_real)
  if(NOT stack_asked_real STREQUAL stack_configured_real)
    message(FATAL_ERROR "CXX is $ENV{CXX}, but this build folder was configured with "
      "${CMAKE_CXX_COMPILER}. ${stack_afresh}")
  endif()
endif()

if(DEFINED CACHE{STACK_ENVIRONMENT_CXXFLAGS}
   AND NOT "$ENV{CXXFLAGS}" STREQUAL "${STACK_ENVIRONMENT_CXXFLAGS}")
  message(FATAL_ERROR "CXXFLAGS is '$ENV{CXXFLAGS}', but this build folder was configured with "
    "'${STACK_ENVIRONMENT_CXXFLAGS}'. ${stack_afresh}")
endif()
