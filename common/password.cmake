list(APPEND COMMON_SOURCES Password.cpp)
list(APPEND COMMON_DEPENDS platform_text)
