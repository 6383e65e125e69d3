list(APPEND COMMON_SOURCES
  TranslationLookup.cpp
  TranslationFiles.cpp
  TranslationLoad.cpp
  TranslationUser.cpp)
list(APPEND COMMON_DEPENDS log platform_sys platform_text platform_errors)
