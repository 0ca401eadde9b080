# Installs the build tree BUILD_DIR into a fresh prefix under WORK_DIR, checks
# that the headers installed are the engine's face alone, then configures,
# builds and runs the consumer project in CONSUMER_DIR against that prefix
# alone, with the compiler, generator and build type of the build.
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
             lib/cmake/Quorvantel/QuorvantelConfig.cmake
             lib/cmake/Quorvantel/QuorvantelConfigVersion.cmake)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "cmake --install left no ${file} in the prefix")
  endif()
endforeach()

# The engine's face is conversion.hpp and what it includes; no other header
# of the program is installed.
set(include_dir ${prefix}/include/quorvantel)
file(GLOB_RECURSE installed RELATIVE ${include_dir} ${include_dir}/*)
list(SORT installed)
set(face "")
set(pending engine/conversion.hpp)
while(pending)
  list(POP_FRONT pending header)
  list(FIND face ${header} seen)
  if(NOT seen EQUAL -1)
    continue()
  endif()
  list(APPEND face ${header})
  if(NOT EXISTS ${include_dir}/${header})
    message(FATAL_ERROR "the installed headers include ${header}, which is not installed")
  endif()
  file(STRINGS ${include_dir}/${header} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    list(APPEND pending ${included})
  endforeach()
endwhile()
list(SORT face)
set(expected_face base/error_messages.hpp base/fault.hpp engine/conversion.hpp
                  engine/date_triple.hpp engine/real.hpp engine/weekday.hpp)
if(NOT installed STREQUAL face OR NOT face STREQUAL expected_face)
  message(FATAL_ERROR "installed headers: ${installed}\n"
                      "conversion.hpp and what it includes: ${face}\n"
                      "expected: ${expected_face}")
endif()

# The consumer includes the one header.
file(STRINGS ${CONSUMER_DIR}/main.cpp consumer_includes REGEX "^#include \"")
if(NOT consumer_includes STREQUAL "#include \"engine/conversion.hpp\"")
  message(FATAL_ERROR "the consumer includes ${consumer_includes}")
endif()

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
set(expected "15/3/2024 is 5/9/1445, a FRIDAY\n1/1/1E30: Overflow\n")
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "the consumer ended with ${status} and wrote\n${output}${errors}\n"
                      "instead of\n${expected}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
