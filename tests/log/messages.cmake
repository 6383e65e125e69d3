velqor_add_test(test_log_messages
  SOURCES messages/MessageTestSupport.cpp messages/PtySupport.cpp
          messages/MessageBoxModelTest.cpp messages/MessageReportingTest.cpp
          messages/TerminalViewTest.cpp messages/InputPromptTest.cpp
  DEPENDS log common calendar platform_sys util)
