# Checks that the README and the manual page name the version of the build,
# the project version of the top-level CMakeLists.txt, and no other.
# Run as: cmake -DVERSION=x.y -DSOURCE_DIR=... -P version_in_docs.cmake
string(REPLACE "." "\\." version_pattern "${VERSION}")
set(failures "")

function(check_file path)
  # Every "<prefix><version>" in the file, and at least one of them.
  set(prefix_patterns ${ARGN})
  file(READ "${SOURCE_DIR}/${path}" text)
  foreach(prefix IN LISTS prefix_patterns)
    string(REGEX MATCHALL "${prefix}[0-9]+(\\.[0-9]+)+" named "${text}")
    if(NOT named)
      list(APPEND failures "${path}: no \"${prefix}<version>\"")
    endif()
    foreach(each IN LISTS named)
      if(NOT each MATCHES "^${prefix}${version_pattern}$")
        list(APPEND failures "${path}: \"${each}\", but the version is ${VERSION}")
      endif()
    endforeach()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# The form's banner in the README's picture.
check_file(README.md "QUORVANTEL  Ver ")
# The manual's header line and what it says --version prints.
check_file(docs/quorvantel.1 "quorvantel ")
file(READ "${SOURCE_DIR}/docs/quorvantel.1" manual)
if(NOT manual MATCHES "(^|\n)\\.TH QUORVANTEL 1 \"[^\"]*\" \"quorvantel ${version_pattern}\"")
  list(APPEND failures "docs/quorvantel.1: the .TH line does not name quorvantel ${VERSION}")
endif()

if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "${report}")
endif()
message(STATUS "README.md and docs/quorvantel.1 name version ${VERSION}")
