# Tests of the packages cpack makes from this build: the package workflows run them after cpack.
set(unpacked ${CMAKE_CURRENT_BINARY_DIR}/unpacked)

function(stack_add_unpack_test name pattern)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DMODE=unpack -DPACKAGE_DIR=${PROJECT_BINARY_DIR} "-DPATTERN=${pattern}"
            -DWORK_DIR=${unpacked}/${name} -P ${CMAKE_CURRENT_SOURCE_DIR}/package.cmake)
  set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${name})
endfunction()

if(WIN32)
  # The archive unpacked into an empty folder: its program runs on its own.
  stack_add_unpack_test(package.zip "*.zip")
  add_test(NAME package.zip.demo
    COMMAND ${CMAKE_COMMAND} -DNAME=package.zip.demo
            -DDEMO=${unpacked}/package.zip/${STACK_PACKAGE_FILE_NAME}/bin/stack-demo.exe
            -DWINDOWS=TRUE "-DRUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/demo_output.cmake)
  set_tests_properties(package.zip.demo PROPERTIES FIXTURES_REQUIRED package.zip)
else()
  stack_add_unpack_test(package.tgz "*.tar.gz")
  add_test(NAME package.tgz.demo
    COMMAND ${CMAKE_COMMAND} -DNAME=package.tgz.demo
            -DDEMO=${unpacked}/package.tgz/${STACK_PACKAGE_FILE_NAME}/bin/stack-demo
            -P ${CMAKE_CURRENT_SOURCE_DIR}/demo_output.cmake)
  set_tests_properties(package.tgz.demo PROPERTIES FIXTURES_REQUIRED package.tgz)

  add_test(NAME package.deb.fields
    COMMAND ${CMAKE_COMMAND} -DMODE=deb-info -DPACKAGE_DIR=${PROJECT_BINARY_DIR} "-DPATTERN=*.deb"
            "-DMAINTAINER=${STACK_PACKAGE_CONTACT}" "-DHOMEPAGE=${STACK_PACKAGE_HOMEPAGE}"
            -P ${CMAKE_CURRENT_SOURCE_DIR}/package.cmake)
  # A consumer built against the files as the .deb holds them, through find_package and
  # pkg-config.
  stack_add_unpack_test(package.deb "*.deb")
  stack_add_consumer_test(package.deb.consumer USE unpacked -DPREFIX=${unpacked}/package.deb/usr)
  set_tests_properties(package.deb.consumer PROPERTIES FIXTURES_REQUIRED package.deb)
endif()
