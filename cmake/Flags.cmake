# Flags every target of the project is built with.
#
# The calendar arithmetic depends on exactly where values are rounded, so
# contraction of a*b+c into fused multiply-adds is forbidden and fast-math is
# never used: every operation on long double must be rounded on its own.
add_library(qv_flags INTERFACE)
target_compile_options(qv_flags INTERFACE
  -Wall -Wextra -Wpedantic
  -ffp-contract=off -fno-fast-math)
if(QV_WERROR)
  target_compile_options(qv_flags INTERFACE -Werror)
endif()
if(QV_SANITIZE)
  target_compile_options(qv_flags INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(qv_flags INTERFACE -fsanitize=address,undefined)
endif()

# A library made of every *.cpp in the calling directory (except main.cpp).
# Until a directory has sources the library is header-only. The source tree
# and the project's flags belong to the build only: an installed library
# carries neither (src/engine states what its users need).
function(qv_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>)
    target_link_libraries(${name} PUBLIC $<BUILD_INTERFACE:qv_flags> ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>)
    target_link_libraries(${name} INTERFACE $<BUILD_INTERFACE:qv_flags> ${ARGN})
  endif()
endfunction()

# Installs the static library `target` of the calling directory as
# quorvantel::<name> (cmake/Package.cmake) with the headers named after it,
# under include/quorvantel/<folder>/, so that their own "<folder>/x.hpp"
# includes hold there too; the folder's other headers are not installed.
function(qv_installed_library target name)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE headers)
  target_sources(${target} PUBLIC
    FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/src FILES ${headers})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name})
  if(QV_SANITIZE)
    # A sanitized library needs the sanitizer runtimes in every program it
    # is linked into.
    target_link_options(${target} INTERFACE $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
  endif()
  install(TARGETS ${target} EXPORT QuorvantelTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quorvantel)
endfunction()
