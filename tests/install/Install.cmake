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
