list(APPEND COMMON_SOURCES HostInit.cpp HostFiles.cpp HostText.cpp)
# GMessageBox (log/) reports the host helpers' failures, and log/ builds on common/: the two
# static libraries depend on each other, which CMake resolves on the link line.
list(APPEND COMMON_DEPENDS log platform_sys platform_datetime platform_text platform_errors)
