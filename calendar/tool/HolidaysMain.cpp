#include <iostream>

#include "calendar/tool/HolidaysTool.h"
#include "common/ProgramOptions.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

const TProgramHelp HELP = {
    "holidays", "[--law] YEAR REGION...",
    "Prints the public holidays of YEAR (1..9999) for each REGION (a German state such as BA or\n"
    "NRW, or a country such as AT), one line per holiday: YYYY-MM-DD;REGION;DAYTYPE;NAME\n"
    "(UTF-8). Without --law from the built-in rule book, in its order.\n",
    "  --law        by the law in force in YEAR, in date order (only as the first argument);\n"
    "               the law set begins with 1991\n",
    "Exit status: 0 done, 2 bad year, a year before 1991 with --law, or no region (the usage\n"
    "line on standard error).\n"};

}  // namespace

int main(int argc, char** argv) {
  if (const std::optional<int> iExit = GAnswerStandardOption(argc, argv, HELP)) return *iExit;
  try {
    return HolidaysRun(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  } catch (const Exception& e) {
    std::cerr << "holidays: " << e.ClassName() << ": " << ToUtf8(e.Message()) << "\n";
    return 1;
  }
}
