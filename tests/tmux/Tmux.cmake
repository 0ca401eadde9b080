# The real program inside tmux, read back with capture-pane.
find_program(TMUX_PROGRAM tmux)
if(TMUX_PROGRAM AND TARGET quorvantel)
  add_test(NAME TmuxSession.FormKeysAndScreenRestore
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/tmux_session_test.sh $<TARGET_FILE:quorvantel>
                   ${PROJECT_VERSION})
  set_tests_properties(TmuxSession.FormKeysAndScreenRestore PROPERTIES TIMEOUT 120)
endif()
