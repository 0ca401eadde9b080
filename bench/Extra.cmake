# The engine benchmark converts the same days with ICU's astronomical Islamic
# calendar when Debian's ICU is installed, so both rates show in one run.
find_package(ICU COMPONENTS i18n uc)
if(ICU_FOUND AND TARGET bench_engine)
  target_link_libraries(bench_engine PRIVATE ICU::i18n ICU::uc)
  target_compile_definitions(bench_engine PRIVATE QV_BENCH_WITH_ICU=1)
endif()

# The engine cold, warm and one calendar per conversion beside ICU's
# astronomical and civil Islamic calendars, with their ratios.
if(ICU_FOUND)
  add_executable(bench_engine_icu ${CMAKE_CURRENT_SOURCE_DIR}/bench_engine_icu.cpp)
  target_link_libraries(bench_engine_icu PRIVATE qv_engine ICU::i18n ICU::uc benchmark::benchmark)
endif()
