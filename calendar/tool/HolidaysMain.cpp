#include <iostream>

#include "calendar/tool/HolidaysTool.h"
#include "common/ProgramOptions.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

const TProgramHelp HELP = {
    "holidays", "YEAR REGION...",
    "Prints the public holidays of YEAR (1..9999) for each REGION (a German state such as BA or\n"
    "NRW, or a country such as AT) from the built-in rules, one line per holiday:\n"
    "YYYY-MM-DD;REGION;DAYTYPE;NAME (UTF-8).\n",
    "",
    "Exit status: 0 done, 2 bad year or no region (the usage line on standard error).\n"};

}  // namespace

int main(int argc, char** argv) {
  if (GAnswerStandardOption(argc, argv, HELP)) return 0;
  try {
    return HolidaysRun(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  } catch (const Exception& e) {
    std::cerr << "holidays: " << e.ClassName() << ": " << ToUtf8(e.Message()) << "\n";
    return 1;
  }
}
