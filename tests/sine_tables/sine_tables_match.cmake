# Runs scripts/wide_sine_constants.py for each file it writes into a scratch
# file under WORK_DIR and compares that with the checked-in file.
# Run as: cmake -DPYTHON=... -DSOURCE_DIR=... -DWORK_DIR=... -P sine_tables_match.cmake
foreach(variable PYTHON SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "sine_tables_match.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(script ${SOURCE_DIR}/scripts/wide_sine_constants.py)
foreach(pair "constants=src/engine/wide_sine_constants.hpp"
             "hard-cases=tests/engine/sine_hard_cases.hpp")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 what)
  list(GET pair 1 checked_in)
  set(generated ${WORK_DIR}/${what}.hpp)
  execute_process(COMMAND ${PYTHON} ${script} ${what} OUTPUT_FILE ${generated}
                  RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script} ${what} failed (${status}): ${errors}")
  endif()
  file(SIZE ${generated} size)
  if(size EQUAL 0)
    message(FATAL_ERROR "${script} ${what} wrote nothing")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${generated} ${SOURCE_DIR}/${checked_in}
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${script} ${what} no longer writes ${checked_in}: compare it with ${generated}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
