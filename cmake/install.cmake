# Installs the header, the program and a CMake package that exports stack::stack.
include(CMakePackageConfigHelpers)

# The library holds nothing built, so its package is the same on every platform.
set(STACK_PACKAGE_DIR ${CMAKE_INSTALL_DATADIR}/cmake/stack)

install(FILES ${PROJECT_SOURCE_DIR}/src/stack.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS stack EXPORT stackTargets)
install(EXPORT stackTargets NAMESPACE stack:: DESTINATION ${STACK_PACKAGE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/stackConfig.cmake.in
  ${PROJECT_BINARY_DIR}/stackConfig.cmake INSTALL_DESTINATION ${STACK_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/stackConfigVersion.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/stackConfig.cmake ${PROJECT_BINARY_DIR}/stackConfigVersion.cmake
  DESTINATION ${STACK_PACKAGE_DIR})

if(STACK_BUILD_DEMO)
  install(TARGETS stack-demo)
endif()
