list(APPEND LOG_SOURCES LogPolicy.cpp SysLog.cpp SysLogSocketStream.cpp SysLogStatus.cpp)
list(APPEND LOG_DEPENDS common platform_sys platform_datetime platform_text platform_errors)
