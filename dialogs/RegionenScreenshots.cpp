#include "dialogs/RegionenScreenshots.h"

#include <cstdio>

#include "dialogs/DemoDatabase.h"
#include "dialogs/regionen/RegionenDialog.h"
#include "dialogs/regionen/Screenshots.h"
#include "forms/QtText.h"
#include "platform/errors/Errors.h"

bool GWriteRegionenScreenshots(const QString& sDir) {
  CDemoDatabase database("regionen.db", "regions' pictures");
  if (!database.Connected()) return false;
  try {
    TRegionenDialog dialog;
    dialog.LoadRegions();
    GMakeScreenshots(dialog, GFromQString(sDir));
    return true;
  } catch (const Exception& e) {
    std::fprintf(stderr, "dialogs: regions' pictures: %s\n", e.Message().c_str());
  }
  return false;
}
