#include "dialogs/RegionenScreenshots.h"

#include "dialogs/DemoDatabase.h"
#include "dialogs/regionen/RegionenDialog.h"
#include "dialogs/regionen/Screenshots.h"
#include "forms/QtText.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Terminal.h"

bool GWriteRegionenScreenshots(const QString& sDir) {
  CDemoDatabase database("regionen.db", "regions' pictures");
  if (!database.Connected()) return false;
  try {
    TRegionenDialog dialog;
    dialog.LoadRegions();
    GMakeScreenshots(dialog, sDir);
    return true;
  } catch (const Exception& e) {
    WriteStderr("dialogs: regions' pictures: " + e.Message() + "\n");
  }
  return false;
}
