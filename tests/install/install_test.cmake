# Installs the build tree BUILD_DIR into a fresh prefix under WORK_DIR, then
# configures, builds and runs the consumer project in CONSUMER_DIR against
# that prefix alone, with the compiler, generator and build type of the build.
# Run as: cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DGENERATOR=...
#               -DCXX_COMPILER=... -DBUILD_TYPE=... -P install_test.cmake
foreach(variable BUILD_DIR WORK_DIR CONSUMER_DIR GENERATOR CXX_COMPILER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "install_test.cmake needs -D${variable}=...")
  endif()
endforeach()

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(consumer_build ${WORK_DIR}/consumer-build)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

run_step("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The program, its man page, and the engine as a package.
foreach(file bin/quorvantel share/man/man1/quorvantel.1
             include/quorvantel/engine/conversion.hpp include/quorvantel/engine/fault.hpp
             lib/cmake/Quorvantel/QuorvantelConfig.cmake
             lib/cmake/Quorvantel/QuorvantelConfigVersion.cmake)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "cmake --install left no ${file} in the prefix")
  endif()
endforeach()

# Only the prefix: no package registry, no system-wide installation.
run_step("configuring the consumer" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${consumer_build}
  -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Wpedantic -Werror" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
  -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF)

file(STRINGS ${consumer_build}/CMakeCache.txt package_dir REGEX "^Quorvantel_DIR:")
if(NOT package_dir STREQUAL "Quorvantel_DIR:PATH=${prefix}/lib/cmake/Quorvantel")
  message(FATAL_ERROR "the consumer found the package elsewhere: ${package_dir}")
endif()

# The engine's arithmetic needs its compile options in every user.
file(READ ${consumer_build}/compile_commands.json commands)
foreach(option -ffp-contract=off -fno-fast-math)
  string(FIND "${commands}" "${option}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the consumer was compiled without ${option}:\n${commands}")
  endif()
endforeach()

run_step("building the consumer" ${CMAKE_COMMAND} --build ${consumer_build})

execute_process(COMMAND ${consumer_build}/convert_date
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
set(expected "15/3/2024 is 5/9/1445, a FRIDAY\n")
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "the consumer ended with ${status} and wrote\n${output}${errors}\n"
                      "instead of\n${expected}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
