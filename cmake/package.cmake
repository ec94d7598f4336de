# The packages cpack makes from a build: a .tar.gz and a Debian .deb of the native build, a .zip
# of a Windows one. Each holds the program and the library, with the licence.
set(CPACK_PACKAGE_NAME stack)
set(CPACK_PACKAGE_VENDOR "The stack developers")
# Who answers for the packages, and where the project lives: whoever makes packages to hand out
# sets both to their own (-DSTACK_PACKAGE_CONTACT="Name <address>" -DSTACK_PACKAGE_HOMEPAGE=URL).
set(STACK_PACKAGE_CONTACT "The stack developers <stack@example.org>" CACHE STRING
  "Who answers for the packages, as Name <address> (the .deb's Maintainer)")
set(STACK_PACKAGE_HOMEPAGE "" CACHE STRING
  "The project's home page (the .deb's Homepage); none where empty")
set(CPACK_PACKAGE_CONTACT "${STACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${STACK_PACKAGE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${STACK_PACKAGE_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# In lines short enough for a Debian package's description.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Stack<T> is a header-only C++17 last-in, first-out stack built on std::vector,"
  "with every member of std::stack, each access to the top checked, and"
  "value-returning and non-throwing pops. stack-demo demonstrates it.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY stack)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
# Everything in one package; the components stay apart for cmake --install.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  # The program's own libraries, as dpkg-shlibdeps finds them, and nothing else.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# Named here, so that the tests know which folder an archive unpacks into.
set(STACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_PACKAGE_FILE_NAME ${STACK_PACKAGE_FILE_NAME})
include(CPack)
