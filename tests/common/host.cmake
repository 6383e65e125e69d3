velqor_add_test(test_host
  SOURCES host/HostTextTest.cpp host/HostFilesTest.cpp host/HostInitTest.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/../log/syslog/SysLogTestSupport.cpp
  DEPENDS common log platform_sys)
