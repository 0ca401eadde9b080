# Checks that every source of src/<folder> includes from its own folder and
# the layers below it alone, and that the engine raises no fault but its
# own two.
# Run as: cmake -DSOURCE_DIR=... -DRULES=folder:below,below|folder:... -P includes_point_down.cmake
foreach(variable SOURCE_DIR RULES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "includes_point_down.cmake needs -D${variable}=...")
  endif()
endforeach()

set(failures "")
string(REPLACE "|" ";" rules "${RULES}")
foreach(rule IN LISTS rules)
  string(REGEX REPLACE ":.*" "" folder "${rule}")
  string(REGEX REPLACE "^[^:]*:" "" below "${rule}")
  string(REPLACE "," ";" allowed "${below}")
  list(APPEND allowed ${folder})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/src/${folder}/*.hpp ${SOURCE_DIR}/src/${folder}/*.cpp
       ${SOURCE_DIR}/src/${folder}/*.inc)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"[^\"/]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"/]+)/.*" "\\1" layer "${line}")
      list(FIND allowed ${layer} at)
      if(at EQUAL -1)
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        list(APPEND failures "${name}: ${line}, but src/${folder} stands on ${below} alone")
      endif()
    endforeach()
  endforeach()
endforeach()

# The engine raises only the faults of its arithmetic; the other numbers
# are the layers' above it.
file(GLOB_RECURSE engine_sources ${SOURCE_DIR}/src/engine/*.hpp ${SOURCE_DIR}/src/engine/*.cpp)
foreach(source IN LISTS engine_sources)
  file(STRINGS ${source} lines REGEX "error::k")
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "error::k[A-Za-z]+" numbers "${line}")
    list(REMOVE_ITEM numbers error::kOverflow error::kIllegalFunctionCall)
    if(numbers)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      list(APPEND failures "${name}: the engine names ${numbers}, not a fault of its own")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
