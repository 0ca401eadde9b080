# The README and the manual page name the version that project() sets.
add_test(NAME Docs.NameTheProjectVersion
         COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                 -P ${CMAKE_CURRENT_LIST_DIR}/version_in_docs.cmake)
set_tests_properties(Docs.NameTheProjectVersion PROPERTIES LABELS quick)
