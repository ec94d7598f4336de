# Builds and runs a Meson project that takes the stack, with Meson: as a subproject of its source
# folder, and through pkg-config against the library installed by CMake from BINARY_DIR and by
# Meson from the source folder, which must install every file CMake's install has, and serve
# pkg-config and CMake's find_package once moved elsewhere.
#   SOURCE_DIR  the project;  BINARY_DIR  this build;  WORK_DIR  a folder of this test's
#   MESON  Meson;  CXX_COMPILER  the compiler;  VERSION  the project's version, which Meson's
#   project must give too
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
file(REMOVE_RECURSE ${WORK_DIR})

# A copy of the consumer project in FOLDER, with the stack as its subproject if SUBPROJECT is set.
function(consumer folder subproject)
  file(MAKE_DIRECTORY ${folder})
  file(COPY ${SOURCE_DIR}/tests/meson_consumer/meson.build
       ${SOURCE_DIR}/tests/meson_consumer/meson_options.txt ${SOURCE_DIR}/tests/meson_consumer/mode.cpp
       ${SOURCE_DIR}/tests/consumer/main.cpp DESTINATION ${folder})
  if(subproject)
    file(MAKE_DIRECTORY ${folder}/subprojects)
    file(CREATE_LINK ${SOURCE_DIR} ${folder}/subprojects/stack SYMBOLIC)
  endif()
endfunction()

# Sets the project in FOLDER up in BUILD with the options given, then builds and tests it.
function(meson_build folder build)
  run(${CMAKE_COMMAND} -E env CXX=${CXX_COMPILER} ${MESON} setup ${ARGN} ${build} ${folder})
  set(setup "${out}")
  run(${MESON} test -C ${build})
  set(setup "${setup}" PARENT_SCOPE)
endfunction()

# As a subproject, where no pkg-config file is found.
consumer(${WORK_DIR}/subproject TRUE)
meson_build(${WORK_DIR}/subproject ${WORK_DIR}/subproject-build --wrap-mode=forcefallback)
if(NOT setup MATCHES "Project version: ${VERSION}")
  message(FATAL_ERROR "Meson's project is not at version ${VERSION}:\n${setup}")
endif()
# With the stack's option, its targets are in the checked mode.
meson_build(${WORK_DIR}/subproject ${WORK_DIR}/subproject-checked --wrap-mode=forcefallback
  -Dstack:checked=true -Dexpect_checked=true)

# Installed by CMake, then by Meson, and found through pkg-config alone.
run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${WORK_DIR}/cmake-prefix --component library)
run(${CMAKE_COMMAND} -E env CXX=${CXX_COMPILER} ${MESON} setup --prefix ${WORK_DIR}/meson-prefix
    ${WORK_DIR}/stack-build ${SOURCE_DIR})
run(${MESON} install -C ${WORK_DIR}/stack-build)
file(GLOB_RECURSE cmake_files LIST_DIRECTORIES false RELATIVE ${WORK_DIR}/cmake-prefix
     ${WORK_DIR}/cmake-prefix/*)
# The module's files, where CMake built it: only CMake builds the module, whose built files are
# all under lib/.
list(FILTER cmake_files EXCLUDE REGEX "^lib|\\.cppm$")
foreach(file IN LISTS cmake_files)
  if(NOT EXISTS ${WORK_DIR}/meson-prefix/${file})
    message(FATAL_ERROR "Meson's install has no ${file}, which CMake's has")
  endif()
endforeach()
# Moved elsewhere, Meson's install still serves pkg-config and CMake alike.
file(RENAME ${WORK_DIR}/meson-prefix ${WORK_DIR}/meson-moved)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${WORK_DIR}/cmake-consumer
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DSTACK_USE=package
    -DCMAKE_PREFIX_PATH=${WORK_DIR}/meson-moved)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-consumer)
consumer(${WORK_DIR}/installed FALSE)
foreach(prefix IN ITEMS cmake-prefix meson-moved)
  meson_build(${WORK_DIR}/installed ${WORK_DIR}/installed-build-${prefix} --wrap-mode=nofallback
    --pkg-config-path=${WORK_DIR}/${prefix}/share/pkgconfig)
  if(NOT setup MATCHES "Run-time dependency stack found: YES ${VERSION}")
    message(FATAL_ERROR "pkg-config did not find the stack installed in ${prefix}:\n${setup}")
  endif()
endforeach()
