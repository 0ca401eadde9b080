# The sine's constants and its tests' hard arguments, generated again by
# scripts/wide_sine_constants.py, must be the checked-in files byte for byte.
# Python's integers alone compute them, in a tenth of a second.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME SineTables.GeneratedAgainMatchTheCheckedInFiles
           COMMAND ${CMAKE_COMMAND} -DPYTHON=${Python3_EXECUTABLE} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/sine-tables-test
                   -P ${CMAKE_CURRENT_LIST_DIR}/sine_tables_match.cmake)
  set_tests_properties(SineTables.GeneratedAgainMatchTheCheckedInFiles PROPERTIES LABELS quick)
endif()
