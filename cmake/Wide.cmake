# The wide format of the engine and the number layer (src/wide): the native
# long double where it is the x87 extended format, the software type where it
# is not (binary128 on 64-bit ARM, binary64 elsewhere), or wherever
# QV_SOFT_WIDE asks for it.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <cfloat>
#if !((defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384)
#error long double is not the x87 extended format
#endif
int main() { return 0; }
]=] QV_LONG_DOUBLE_IS_X87)
option(QV_SOFT_WIDE "Compute the wide format in software even where long double is the x87 format" OFF)
if(NOT QV_LONG_DOUBLE_IS_X87 AND NOT QV_SOFT_WIDE)
  message(STATUS "long double is not the x87 extended format: the wide format is computed in software")
  set(QV_SOFT_WIDE ON CACHE BOOL
      "Compute the wide format in software even where long double is the x87 format" FORCE)
endif()
