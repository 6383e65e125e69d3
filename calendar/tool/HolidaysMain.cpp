#include <iostream>

#include "calendar/tool/HolidaysTool.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

int main(int argc, char** argv) {
  try {
    return HolidaysRun(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  } catch (const Exception& e) {
    std::cerr << "holidays: " << e.ClassName() << ": " << ToUtf8(e.Message()) << "\n";
    return 1;
  }
}
