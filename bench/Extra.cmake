# The engine benchmark converts the same days with ICU's astronomical Islamic
# calendar when Debian's ICU is installed, so both rates show in one run.
find_package(ICU COMPONENTS i18n uc)
if(ICU_FOUND AND TARGET bench_engine)
  target_link_libraries(bench_engine PRIVATE ICU::i18n ICU::uc)
  target_compile_definitions(bench_engine PRIVATE QV_BENCH_WITH_ICU=1)
endif()

# The first frame's start on a pseudo-terminal runs the real program.
if(TARGET bench_first_frame)
  add_dependencies(bench_first_frame quorvantel)
  target_compile_definitions(bench_first_frame PRIVATE QV_PROGRAM="$<TARGET_FILE:quorvantel>")
endif()

# The peers of the batch form for scripts/bench_cli.sh: a program that only
# copies lines, and one that converts them with ICU.
add_executable(copy_lines ${CMAKE_CURRENT_SOURCE_DIR}/copy_lines.cpp)
target_link_libraries(copy_lines PRIVATE qv_flags)
if(ICU_FOUND)
  add_executable(peer_icu_lines ${CMAKE_CURRENT_SOURCE_DIR}/peer_icu_lines.cpp)
  target_link_libraries(peer_icu_lines PRIVATE qv_flags ICU::i18n ICU::uc)
endif()

# The engine cold, warm and one calendar per conversion beside ICU's
# astronomical and civil Islamic calendars, with their ratios.
if(ICU_FOUND)
  add_executable(bench_engine_icu ${CMAKE_CURRENT_SOURCE_DIR}/bench_engine_icu.cpp)
  target_link_libraries(bench_engine_icu PRIVATE qv_engine ICU::i18n ICU::uc benchmark::benchmark)
endif()
