# Arbitrary bytes as a private-profile file: every section and key read, then one key written.
velqor_add_fuzzer(fuzz_ini
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ini/FuzzIni.cpp
  DEPENDS platform_ini)
