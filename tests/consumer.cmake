# Builds and runs the consumer project against the stack, as another project would take it.
#   USE         package: installs the stack project's build into a fresh prefix, first the library
#               component alone, and finds it there with find_package;
#               pkgconfig: the same prefix, compiled with what pkg-config says;
#               unpacked: PREFIX holds a package's unpacked files: find_package and pkg-config;
#               source: takes the stack project's source folder with FetchContent, in a
#               project whose own program is named stack;
#               subdirectory: the same with add_subdirectory and a binary folder;
#               exporter: a parent that installs, exports and packages a library linking it;
#               versions: the installed package asked for by version, range and component,
#               the module among them, which MODULE_FOUND says it must be found as;
#               absolute-include: the stack project built afresh with an absolute include
#               folder, installed, and compiled with what pkg-config says
#   SOURCE_DIR  the stack project's source folder;  BINARY_DIR  its build folder
#   PREFIX      with unpacked: the folder the package's files were unpacked into
#   WORK_DIR    a folder of this test's own;  CONFIG  the build configuration (may be empty)
#   GENERATOR, CXX_COMPILER, CXX_FLAGS, TOOLCHAIN_FILE: as the stack project's build has them
#   RUNNER      what runs the consumer (a list; may be empty)
#   CONSUMER_CMAKE  the CMake that configures and builds the consumer (the one running this script
#               unless given: an older one finds the package all the same)
include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)
if(NOT CONSUMER_CMAKE)
  set(CONSUMER_CMAKE ${CMAKE_COMMAND})
endif()

function(expect_files prefix)
  foreach(expected IN LISTS ARGN)
    if(NOT EXISTS ${prefix}/${expected})
      message(FATAL_ERROR "${expected} is not in ${prefix}")
    endif()
  endforeach()
endfunction()

set(library_files include/stack/stack.hpp include/stack/stack_gdb.hpp
  share/stack/stack_printer.py share/stack/stack_lldb.py share/stack/stack.natvis
  share/cmake/stack/stackConfig.cmake
  share/cmake/stack/stackConfigVersion.cmake share/cmake/stack/stackTargets.cmake
  share/cmake/stack/stackModuleSupport.cmake
  share/pkgconfig/stack.pc)

# Installs the build into PREFIX, the library alone first, and checks what each part holds.
function(install_into prefix)
  set(config)
  if(CONFIG)
    set(config --config ${CONFIG})
  endif()
  run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix} --component library ${config})
  expect_files(${prefix} ${library_files})
  file(GLOB demo ${prefix}/bin/*)
  if(demo)
    message(FATAL_ERROR "the library component installed ${demo}")
  endif()
  run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix} ${config})
  file(GLOB demo ${prefix}/bin/stack-demo*)
  if(NOT demo)
    message(FATAL_ERROR "stack-demo was not installed in bin")
  endif()

  # What was installed must stand on its own: nothing in it may point back at either tree.
  file(GLOB_RECURSE installed LIST_DIRECTORIES false ${prefix}/include/* ${prefix}/share/*)
  foreach(file IN LISTS installed)
    file(READ ${file} text)
    foreach(tree IN ITEMS ${SOURCE_DIR} ${BINARY_DIR})
      string(FIND "${text}" "${tree}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${file} names ${tree}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Configures the project in SOURCE as the stack project's build is configured, with the extra
# configure arguments given; leaves the output in `out`.
function(configure_project source build)
  set(configure -S ${source} -B ${build} -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=${CONFIG} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
    ${ARGN})
  if(TOOLCHAIN_FILE)
    list(APPEND configure -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE})
  endif()
  run(${CONSUMER_CMAKE} ${configure})
  set(out "${out}" PARENT_SCOPE)
endfunction()

# The configure arguments that find the package installed in PREFIX.
function(package_options out prefix)
  set(options -DCMAKE_PREFIX_PATH=${prefix})
  if(TOOLCHAIN_FILE)
    # A cross build finds packages only below its root folders.
    list(APPEND options -DCMAKE_FIND_ROOT_PATH=${prefix})
  endif()
  set(${out} ${options} PARENT_SCOPE)
endfunction()

# Configures and builds the project in SOURCE with the extra configure arguments given.
function(configure_and_build source build)
  configure_project(${source} ${build} ${ARGN})
  # Another project that never asked for the module hears nothing of it.
  if(NOT source STREQUAL SOURCE_DIR AND out MATCHES "stack::module")
    message(FATAL_ERROR "configuring ${source} spoke of the module:\n${out}")
  endif()
  if(CONFIG)
    run(${CONSUMER_CMAKE} --build ${build} --config ${CONFIG})
  else()
    run(${CONSUMER_CMAKE} --build ${build})
  endif()
endfunction()

# Configures, builds and runs the consumer project, whose program is PROGRAM, with the extra
# configure arguments given. A consumer that links only stack::stack compiles nothing of the
# module's.
function(build_with_cmake build program)
  configure_and_build(${SOURCE_DIR}/tests/consumer ${build} ${ARGN})
  file(GLOB_RECURSE module_objects LIST_DIRECTORIES false ${build}/*stack.cppm.o*)
  if(module_objects)
    message(FATAL_ERROR "a consumer of stack::stack alone built the module: ${module_objects}")
  endif()
  file(GLOB_RECURSE consumer LIST_DIRECTORIES false ${build}/${program} ${build}/${program}.exe)
  if(NOT consumer)
    message(FATAL_ERROR "no ${program} program was built")
  endif()
  run(${RUNNER} ${consumer})
endfunction()

function(build_with_cmake_package prefix)
  package_options(found ${prefix})
  build_with_cmake(${WORK_DIR}/cmake-build consumer -DSTACK_USE=package ${found})
endfunction()

# As a build without CMake would: c++ $(pkg-config --cflags stack) main.cpp
function(build_with_pkgconfig prefix)
  find_program(pkg_config NAMES pkg-config pkgconf REQUIRED)
  run(${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${prefix}/share/pkgconfig PKG_CONFIG_LIBDIR=
      ${pkg_config} --cflags stack)
  string(REGEX REPLACE "^ *-I([^ \n]*).*" "\\1" folder "${out}")
  if(NOT EXISTS ${folder}/stack.hpp)
    message(FATAL_ERROR "pkg-config names an include folder without the header: ${out}")
  endif()
  separate_arguments(cflags UNIX_COMMAND "${out}")
  separate_arguments(flags UNIX_COMMAND "${CXX_FLAGS}")
  set(program ${WORK_DIR}/pkg-config-consumer)
  run(${CXX_COMPILER} ${flags} -std=c++17 ${cflags} ${SOURCE_DIR}/tests/consumer/main.cpp
      -o ${program})
  run(${RUNNER} ${program})
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
if(USE STREQUAL "package")
  install_into(${WORK_DIR}/prefix)
  build_with_cmake_package(${WORK_DIR}/prefix)
elseif(USE STREQUAL "pkgconfig")
  install_into(${WORK_DIR}/prefix)
  build_with_pkgconfig(${WORK_DIR}/prefix)
elseif(USE STREQUAL "unpacked")
  expect_files(${PREFIX} ${library_files})
  build_with_cmake_package(${PREFIX})
  build_with_pkgconfig(${PREFIX})
elseif(USE STREQUAL "versions")
  # VERSION (a range, or - for none), COMPONENTS (comma-separated, or - for none; optional ones
  # after a ?), and whether the package is then found: a component asked for as optional never
  # keeps it from being found, whether the install has it or not.
  # One build folder for every case, so that the compiler is looked at once; the package is
  # searched for afresh in each.
  set(prefix ${WORK_DIR}/prefix)
  run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix} --component library)
  package_options(found ${prefix})
  set(cases "1|stack|TRUE" "1.0|stack|TRUE" "1.0...<2|stack|TRUE" "-|stack|TRUE" "0.9|-|FALSE"
    "2|-|FALSE" "1.1|-|FALSE" "0.9...1.5|-|FALSE" "1|nosuchpart|FALSE" "1|stack,nosuchpart|FALSE"
    "1|module|${MODULE_FOUND}" "1|?module|TRUE" "1|stack?module|TRUE" "1|?nosuchpart|TRUE")
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 version)
    list(GET case 1 components)
    list(GET case 2 expected)
    string(REPLACE "-" "" version "${version}")
    string(REPLACE "-" "" components "${components}")
    set(optional "")
    if(components MATCHES "^([^?]*)[?](.*)$")
      set(components "${CMAKE_MATCH_1}")
      set(optional "${CMAKE_MATCH_2}")
    endif()
    configure_project(${SOURCE_DIR}/tests/find_probe ${WORK_DIR}/probe ${found} -Ustack_DIR
                      "-DSTACK_VERSION=${version}" "-DSTACK_COMPONENTS=${components}"
                      "-DSTACK_OPTIONAL_COMPONENTS=${optional}")
    if(NOT out MATCHES "stack found: ${expected}")
      message(FATAL_ERROR "version '${version}', components '${components}', optional '${optional}': not ${expected}:\n${out}")
    endif()
  endforeach()
elseif(USE STREQUAL "absolute-include")
  # Outside the source tree, which CMake does not let an installed include folder be in.
  set(build ${WORK_DIR}/stack-build)
  string(SHA1 id "${WORK_DIR}")
  set(include /tmp/stack-absolute-include-${id})
  file(REMOVE_RECURSE ${include})
  configure_and_build(${SOURCE_DIR} ${build} -DSTACK_BUILD_DEMO=OFF -DSTACK_BUILD_TESTS=OFF
                      -DSTACK_INSTALL=ON -DCMAKE_INSTALL_INCLUDEDIR=${include})
  run(${CMAKE_COMMAND} --install ${build} --prefix ${WORK_DIR}/prefix --component library)
  if(NOT EXISTS ${include}/stack/stack.hpp)
    message(FATAL_ERROR "the header is not in the absolute include folder ${include}")
  endif()
  build_with_pkgconfig(${WORK_DIR}/prefix)
  file(REMOVE_RECURSE ${include})
elseif(USE STREQUAL "subdirectory")
  build_with_cmake(${WORK_DIR}/cmake-build consumer -DSTACK_USE=subdirectory
                   -DSTACK_SOURCE_DIR=${SOURCE_DIR})
elseif(USE STREQUAL "exporter")
  # The parent's package keeps the parent's name, and its installed tree holds what its exported
  # target needs: the header and the stack's own package files, beside the parent's.
  set(build ${WORK_DIR}/exporter-build)
  configure_and_build(${SOURCE_DIR}/tests/exporter ${build} -DSTACK_SOURCE_DIR=${SOURCE_DIR})
  run(${CMAKE_COMMAND} -E chdir ${build} cpack)
  file(GLOB packages RELATIVE ${build} ${build}/*.tar.gz)
  if(NOT packages STREQUAL "mylib-2.3.tar.gz")
    message(FATAL_ERROR "the parent's cpack made ${packages}, not mylib-2.3.tar.gz")
  endif()
  set(prefix ${WORK_DIR}/prefix)
  run(${CMAKE_COMMAND} --install ${build} --prefix ${prefix})
  expect_files(${prefix} ${library_files} share/cmake/mylib/mylibTargets.cmake
               share/doc/stack/copyright)
  file(READ ${prefix}/share/doc/mylib/copyright text)
  if(NOT text MATCHES "project\\(mylib")
    message(FATAL_ERROR "the parent's own copyright file was overwritten")
  endif()
else()
  build_with_cmake(${WORK_DIR}/cmake-build stack -DSTACK_USE=source -DSTACK_SOURCE_DIR=${SOURCE_DIR})
endif()
