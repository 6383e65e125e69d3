# Holiday calendar generation against real embedded databases (the database tests' fixture).
velqor_add_test(test_calendar_generation
  SOURCES generation/HolidayCalendarTest.cpp
  DEPENDS calendar db config db_test_support)
