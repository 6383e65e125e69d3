# Holiday calendar generation: fills PZKALEND from the rules through the database layer and
# reads NOFEIERTAGE from the configuration table. db and config build on this library in turn;
# CMake resolves the cycle of the static libraries on the link line.
list(APPEND CALENDAR_SOURCES HolidayCalendar.cpp)
list(APPEND CALENDAR_DEPENDS db config log common)
