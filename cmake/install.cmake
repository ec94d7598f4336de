# Installs the library (its header, a CMake package that exports stack::stack, a pkg-config file
# and the licence) and the program, as two components, so that a library user can take the
# library alone: cmake --install <build> --component library.
include(CMakePackageConfigHelpers)

set(STACK_PACKAGE_DIR ${CMAKE_INSTALL_DATADIR}/cmake/stack)
# What the module's library was built for belongs to one architecture, as its library does; the
# rest of the package serves every one.
set(STACK_MODULE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/stack)

# In a folder of its own, as include/stack/stack.hpp; the package's include folder is that one,
# so that #include "stack.hpp" works as in the build tree.
install(FILES ${PROJECT_SOURCE_DIR}/include/stack.hpp ${PROJECT_SOURCE_DIR}/include/stack_gdb.hpp
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/stack COMPONENT library)
# The debuggers' views of a stack: GDB's printer (also embedded by the header), LLDB's
# formatter, and Visual Studio's natvis file.
install(FILES ${PROJECT_SOURCE_DIR}/debug/stack_printer.py ${PROJECT_SOURCE_DIR}/debug/stack_lldb.py
  ${PROJECT_SOURCE_DIR}/debug/stack.natvis
  DESTINATION ${CMAKE_INSTALL_DATADIR}/stack COMPONENT library)
install(TARGETS stack_stack EXPORT stackTargets)
install(EXPORT stackTargets NAMESPACE stack:: DESTINATION ${STACK_PACKAGE_DIR} COMPONENT library)
if(STACK_MODULE)
  # The module's source goes beside the header, from which a consumer's build makes its own
  # compiled interface; the archive holds what the module's own object file has. Its target is
  # exported in a file of its own, which the package reads only on a CMake that understands it,
  # so that an older CMake still finds stack::stack in the same tree.
  install(TARGETS stack_module EXPORT stackModuleTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library
    FILE_SET CXX_MODULES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/stack COMPONENT library)
  install(EXPORT stackModuleTargets NAMESPACE stack:: DESTINATION ${STACK_MODULE_PACKAGE_DIR}
    CXX_MODULES_DIRECTORY modules COMPONENT library)
endif()

# The package asks of the project that finds it what this build asked of itself for the module,
# and what the module's library was built for: a pointer size.
set(STACK_MODULE_POINTER_SIZE ${CMAKE_SIZEOF_VOID_P})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/stackConfig.cmake.in
  ${PROJECT_BINARY_DIR}/stackConfig.cmake INSTALL_DESTINATION ${STACK_PACKAGE_DIR}
  PATH_VARS STACK_MODULE_PACKAGE_DIR)
# The header serves every platform alike, so a version of the package suits every one; only the
# module checks the architecture.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/stackConfigVersion.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/stackConfig.cmake ${PROJECT_BINARY_DIR}/stackConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/stackModuleSupport.cmake
  DESTINATION ${STACK_PACKAGE_DIR} COMPONENT library)

# Found from its own folder, so that it serves wherever the files are unpacked; an include folder
# given as an absolute path is where it says, whatever the prefix.
file(RELATIVE_PATH STACK_PC_PREFIX /${CMAKE_INSTALL_DATADIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" STACK_PC_PREFIX "${STACK_PC_PREFIX}")
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(STACK_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/stack")
else()
  set(STACK_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}/stack")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/stack.pc.in ${PROJECT_BINARY_DIR}/stack.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/stack.pc
  DESTINATION ${CMAKE_INSTALL_DATADIR}/pkgconfig COMPONENT library)

# Where Debian's packages keep a package's licence; in a Windows package under its own name.
# Inside another project it keeps to a folder of its own, clear of the parent's files.
if(WIN32 AND PROJECT_IS_TOP_LEVEL)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT library)
else()
  # Named here: CMAKE_INSTALL_DOCDIR is a parent's own folder where the parent set it first.
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/stack RENAME copyright COMPONENT library)
endif()

if(STACK_BUILD_DEMO)
  install(TARGETS stack-demo COMPONENT program)
endif()
