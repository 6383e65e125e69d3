velqor_add_test(test_syslog
  SOURCES syslog/SysLogTestMain.cpp syslog/SysLogTestSupport.cpp syslog/LogPolicyTest.cpp
          syslog/SysLogFileTest.cpp syslog/SysLogLockTest.cpp syslog/SysLogMirrorTest.cpp
  DEPENDS log common platform_sys)
