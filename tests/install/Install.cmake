# cmake --install of this build into a scratch prefix, and a project of its
# own built against the installed engine there. It builds a second project,
# so it takes a few seconds.
add_test(NAME Install.ConsumerProjectConvertsADate
         COMMAND ${CMAKE_COMMAND}
                 -DBUILD_DIR=${PROJECT_BINARY_DIR}
                 -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/install-test
                 -DCONSUMER_DIR=${CMAKE_CURRENT_LIST_DIR}/consumer
                 -DGENERATOR=${CMAKE_GENERATOR}
                 -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
                 -DBUILD_TYPE=${CMAKE_BUILD_TYPE}
                 -P ${CMAKE_CURRENT_LIST_DIR}/install_test.cmake)
set_tests_properties(Install.ConsumerProjectConvertsADate PROPERTIES LABELS install TIMEOUT 300)

# The installed program read back by Python's JSON and CSV readers, and its
# bash completion; without Python or bash there is nothing to read back with.
find_package(Python3 COMPONENTS Interpreter)
find_program(QV_BASH bash)
if(Python3_Interpreter_FOUND AND QV_BASH)
  add_test(NAME Install.InstalledProgramFormatsReadBack
           COMMAND ${CMAKE_COMMAND}
                   -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/installed-program-test
                   -DPYTHON=${Python3_EXECUTABLE} -DBASH=${QV_BASH}
                   -P ${CMAKE_CURRENT_LIST_DIR}/installed_program_test.cmake)
  set_tests_properties(Install.InstalledProgramFormatsReadBack PROPERTIES LABELS install TIMEOUT 300)
endif()
