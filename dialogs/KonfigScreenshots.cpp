#include "dialogs/KonfigScreenshots.h"

#include <QApplication>

#include <cstdio>
#include <utility>

#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "dialogs/DemoDatabase.h"
#include "dialogs/Screenshots.h"
#include "dialogs/konfig/SystemKonfigDialog.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Terminal.h"

namespace {

// The law of each year switched on at the start of last year, over the demo's rule book.
void GiveFeiertageGesetzAHistory() {
  for (const auto& [pszValue, dtFrom] : {std::pair{"0", EncodeDate(2000, 1, 1)},
                                         std::pair{"1", EncodeDate(YearOf(Date()) - 1, 1, 1)}}) {
    GSqlExec("insert into CONFIG (NAME, WERT, BNR, DATUM) values (" +
             GSqlTextLiteral("FEIERTAGEGESETZ") + ", " + GSqlTextLiteral(pszValue) + ", 0, " +
             GSqlDateLiteral(dtFrom) + ")");
  }
}

}  // namespace

bool GWriteKonfigScreenshot(const QString& sDir) {
  CDemoDatabase database("konfig.db", "configuration's picture");
  if (!database.Connected()) return false;
  try {
    GiveFeiertageGesetzAHistory();
    TSystemKonfigDialog dialog;
    dialog.LoadKeys();
    dialog.resize(720, 700);
    dialog.show();
    dialog.SelectKey("FEIERTAGEGESETZ");
    QApplication::processEvents();
    if (GSaveWindowPicture(dialog, sDir + "/systemkonfiguration.png")) return true;
    std::fprintf(stderr, "dialogs: systemkonfiguration.png not written\n");
  } catch (const Exception& e) {
    WriteStderr("dialogs: configuration's picture: " + e.Message() + "\n");
  }
  return false;
}
