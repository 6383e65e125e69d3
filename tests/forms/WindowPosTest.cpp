#include <gtest/gtest.h>

#include "forms/WindowPos.h"

namespace {

struct TPlaceCase {
  const char* pszName;
  TSavedWindowPos saved;
  TWindowRect rcForm;
  TWindowRect rcExpected;
};

// A 1920 x 1080 screen whose desktop leaves 40 pixels for a task bar at the bottom.
const TWindowRect DESKTOP{0, 0, 1920, 1040};

TEST(WindowPos, SavedPlaceStaysOnTheDesktopAndNothingSavedCentres) {
  const TPlaceCase aCases[] = {
      {"far right", {"5000", "100", "", ""}, {0, 0, 400, 300}, {1720, 100, 400, 300}},
      {"left of the desktop", {"-300", "-50", "", ""}, {0, 0, 400, 300}, {0, 0, 400, 300}},
      {"below the desktop", {"10", "3000", "", ""}, {0, 0, 400, 300}, {10, 940, 400, 300}},
      {"nothing saved", {"", " ", "", ""}, {0, 0, 401, 301}, {760, 390, 401, 301}},
      {"leading digits", {"12px", "abc", "", ""}, {0, 0, 400, 300}, {12, 0, 400, 300}},
      {"saved smaller than designed", {"5", "5", "300", "200"}, {0, 0, 632, 437}, {5, 5, 632, 437}},
      {"saved larger than the desktop",
       {"5", "5", "4000", "3000"},
       {0, 0, 632, 437},
       {5, 5, 1920, 1040}},
      {"saved larger than designed", {"5", "5", "800", "500"}, {0, 0, 632, 437}, {5, 5, 800, 500}},
      {"designed larger than the desktop",
       {"", "", "", ""},
       {0, 0, 2500, 1200},
       {0, 0, 1920, 1040}},
      {"designed larger, saved smaller",
       {"5", "5", "300", "200"},
       {0, 0, 2500, 1200},
       {5, 5, 1920, 1040}},
      {"centred but kept off the task bar",
       {"", "", "", ""},
       {0, 0, 400, 1030},
       {760, 10, 400, 1030}},
  };
  for (const TPlaceCase& c : aCases) {
    const TWindowRect rc = GPlaceWindow(c.saved, c.rcForm, DESKTOP, 1920, 1080);
    EXPECT_EQ(rc.iLeft, c.rcExpected.iLeft) << c.pszName;
    EXPECT_EQ(rc.iTop, c.rcExpected.iTop) << c.pszName;
    EXPECT_EQ(rc.iWidth, c.rcExpected.iWidth) << c.pszName;
    EXPECT_EQ(rc.iHeight, c.rcExpected.iHeight) << c.pszName;
  }
}

TEST(WindowPos, ACentredWindowStaysOnADesktopWithOffset) {
  // A panel on the left and one at the top: the centre of the screen would put the window
  // under them.
  const TWindowRect rc =
      GPlaceWindow({"", "", "", ""}, {0, 0, 1900, 1060}, {64, 32, 1856, 1048}, 1920, 1080);
  EXPECT_EQ(rc.iLeft, 64);
  EXPECT_EQ(rc.iTop, 32);
  EXPECT_EQ(rc.iWidth, 1856);
  EXPECT_EQ(rc.iHeight, 1048);
}

TEST(WindowPos, DesktopWithOffsetKeepsItsLeftAndTop) {
  // A desktop that starts right of a panel: the left edge is its left, the right limit still
  // its width less 200, as the form computed it.
  const TWindowRect rc =
      GPlaceWindow({"-300", "-300", "", ""}, {0, 0, 400, 300}, {64, 32, 1856, 1048}, 1920, 1080);
  EXPECT_EQ(rc.iLeft, 64);
  EXPECT_EQ(rc.iTop, 32);
}

}  // namespace
