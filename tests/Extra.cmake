# The terminal back end's tests check its output in libvterm, a terminal
# emulator of its own, and run it on a pseudo-terminal through a driver.
find_library(VTERM_LIBRARY NAMES vterm REQUIRED)
find_library(UTIL_LIBRARY NAMES util)

add_executable(qv_tty_driver ${CMAKE_CURRENT_SOURCE_DIR}/tty_driver/tty_driver.cpp)
target_include_directories(qv_tty_driver PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qv_tty_driver PRIVATE qv_terminal qv_console qv_engine)

foreach(target IN ITEMS test_terminal test_terminal_pty)
  if(NOT TARGET ${target})
    continue()
  endif()
  target_link_libraries(${target} PRIVATE ${VTERM_LIBRARY})
  if(UTIL_LIBRARY)
    target_link_libraries(${target} PRIVATE ${UTIL_LIBRARY})
  endif()
  add_dependencies(${target} qv_tty_driver)
  target_compile_definitions(${target} PRIVATE QV_TTY_DRIVER="$<TARGET_FILE:qv_tty_driver>")
endforeach()

# A test program that runs the program itself; each *.cpp in tests/<folder>/
# joins it.
function(qv_program_tests target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE qv_flags GTest::gtest GTest::gtest_main)
  if(UTIL_LIBRARY)
    target_link_libraries(${target} PRIVATE ${UTIL_LIBRARY})
  endif()
  add_dependencies(${target} quorvantel)
  target_compile_definitions(${target} PRIVATE QV_PROGRAM="$<TARGET_FILE:quorvantel>")
  qv_discover_tests(${target} pty)
endfunction()

# The program itself on a pseudo-terminal, seen through libvterm, each run in
# a fresh directory.
qv_program_tests(test_e2e e2e)
# (The program's own headers only for the form's layout table and the version.)
target_include_directories(test_e2e PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(test_e2e PRIVATE qv_version ${VTERM_LIBRARY})

# The whole program fed random input and signals, on a pseudo-terminal and
# through pipes, each run in a fresh directory.
qv_program_tests(test_robustness robustness)
