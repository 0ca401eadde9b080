# The engine benchmark converts the same days with ICU's astronomical Islamic
# calendar when Debian's ICU is installed, so both rates show in one run.
find_package(ICU COMPONENTS i18n uc)
if(ICU_FOUND AND TARGET bench_engine)
  target_link_libraries(bench_engine PRIVATE ICU::i18n ICU::uc)
  target_compile_definitions(bench_engine PRIVATE QV_BENCH_WITH_ICU=1)
endif()
