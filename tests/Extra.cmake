# The terminal back end's tests check its output in libvterm, a terminal
# emulator of its own, and run it on a pseudo-terminal through a driver.
find_library(VTERM_LIBRARY NAMES vterm REQUIRED)
find_library(UTIL_LIBRARY NAMES util)

add_executable(qv_tty_driver ${CMAKE_CURRENT_SOURCE_DIR}/tty_driver/tty_driver.cpp)
target_include_directories(qv_tty_driver PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qv_tty_driver PRIVATE qv_terminal qv_console qv_engine)

if(TARGET test_terminal)
  target_link_libraries(test_terminal PRIVATE ${VTERM_LIBRARY})
  if(UTIL_LIBRARY)
    target_link_libraries(test_terminal PRIVATE ${UTIL_LIBRARY})
  endif()
  add_dependencies(test_terminal qv_tty_driver)
  target_compile_definitions(test_terminal PRIVATE
    QV_TTY_DRIVER="$<TARGET_FILE:qv_tty_driver>")
endif()

# The program itself on a pseudo-terminal, seen through libvterm, each run in
# a fresh directory.
add_executable(test_e2e ${CMAKE_CURRENT_SOURCE_DIR}/e2e/program_e2e_test.cpp)
# (The program's own headers only for the form's layout table and the version.)
target_include_directories(test_e2e PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(test_e2e PRIVATE qv_flags qv_version GTest::gtest GTest::gtest_main ${VTERM_LIBRARY})
if(UTIL_LIBRARY)
  target_link_libraries(test_e2e PRIVATE ${UTIL_LIBRARY})
endif()
add_dependencies(test_e2e quorvantel)
target_compile_definitions(test_e2e PRIVATE QV_PROGRAM="$<TARGET_FILE:quorvantel>")
qv_discover_tests(test_e2e LABEL pty)

# The whole program fed random input and signals, on a pseudo-terminal and
# through pipes, each run in a fresh directory.
file(GLOB robustness_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/robustness/*.cpp)
add_executable(test_robustness ${robustness_sources})
target_include_directories(test_robustness PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_robustness PRIVATE qv_flags GTest::gtest GTest::gtest_main)
if(UTIL_LIBRARY)
  target_link_libraries(test_robustness PRIVATE ${UTIL_LIBRARY})
endif()
add_dependencies(test_robustness quorvantel)
target_compile_definitions(test_robustness PRIVATE QV_PROGRAM="$<TARGET_FILE:quorvantel>")
qv_discover_tests(test_robustness LABEL pty)
