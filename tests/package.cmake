# Checks a package that cpack made.
#   MODE         unpack: unpacks the package into WORK_DIR (a .deb with dpkg-deb, an archive with
#                cmake), and checks it holds the program, the library and the licence;
#                deb-info: checks the fields dpkg-deb --info shows
#   PACKAGE_DIR  the build folder cpack wrote the package into;  PATTERN  the package's file name
#   WORK_DIR     where to unpack
file(GLOB package ${PACKAGE_DIR}/${PATTERN})
list(LENGTH package count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one ${PATTERN} in ${PACKAGE_DIR}, found: ${package}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/run.cmake)

if(MODE STREQUAL "deb-info")
  run(dpkg-deb --info ${package})
  message("${out}")
  run(dpkg --print-architecture)
  string(STRIP "${out}" architecture)
  run(dpkg-deb --show "--showformat=\${Package}|\${Version}|\${Architecture}|" ${package})
  string(REGEX MATCH "^stack\\|1\\.0\\.0\\|${architecture}\\|" head "${out}")
  if(NOT head)
    message(FATAL_ERROR "name, version or architecture wrong: ${out}")
  endif()
  foreach(field IN ITEMS Maintainer Description Section)
    run(dpkg-deb --field ${package} ${field})
    if(out STREQUAL "" OR out STREQUAL "\n")
      message(FATAL_ERROR "no ${field} field")
    endif()
  endforeach()
  # The program links the C and C++ runtimes, and nothing else.
  run(dpkg-deb --field ${package} Depends)
  string(REGEX REPLACE " *\\([^)]*\\)" "" depends "${out}")
  string(REGEX REPLACE "[ \n]" "" depends "${depends}")
  string(REPLACE "," ";" depends "${depends}")
  list(REMOVE_ITEM depends libc6 libgcc-s1 libstdc++6)
  if(depends)
    message(FATAL_ERROR "depends on more than the runtimes: ${depends}")
  endif()
  return()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
if(package MATCHES "\\.deb$")
  run(dpkg-deb -x ${package} ${WORK_DIR})
  set(root ${WORK_DIR}/usr)
  set(licence share/doc/stack/copyright)
else()
  run(${CMAKE_COMMAND} -E tar xf ${package} WORKING_DIRECTORY ${WORK_DIR})
  # An archive holds one folder named after the package.
  file(GLOB root LIST_DIRECTORIES true ${WORK_DIR}/*)
  if(package MATCHES "\\.zip$")
    set(licence LICENSE.txt)
  else()
    set(licence share/doc/stack/copyright)
  endif()
endif()
foreach(expected IN ITEMS include/stack/stack.hpp include/stack/stack_gdb.hpp
                          share/stack/stack_printer.py share/stack/stack_lldb.py
                          share/stack/stack.natvis share/cmake/stack/stackConfig.cmake
                          share/pkgconfig/stack.pc ${licence})
  if(NOT EXISTS ${root}/${expected})
    message(FATAL_ERROR "${package} holds no ${expected}")
  endif()
endforeach()
file(GLOB demo ${root}/bin/stack-demo*)
if(NOT demo)
  message(FATAL_ERROR "${package} holds no bin/stack-demo")
endif()
