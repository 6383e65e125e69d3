list(APPEND CALENDAR_SOURCES Easter.cpp Holidays.cpp DateTexts.cpp)
list(APPEND CALENDAR_DEPENDS platform_datetime platform_text log)
