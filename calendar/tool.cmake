add_executable(holidays tool/HolidaysMain.cpp tool/HolidaysTool.cpp)
target_link_libraries(holidays PRIVATE calendar)
