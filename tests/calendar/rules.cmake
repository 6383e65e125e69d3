velqor_add_test(test_calendar_rules
  SOURCES rules/EasterTest.cpp rules/HolidaysTest.cpp rules/HolidaysToolTest.cpp
          rules/DateTextsTest.cpp
  DEPENDS calendar)
add_dependencies(test_calendar_rules holidays)
