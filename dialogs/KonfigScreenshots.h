#pragma once
// The picture of the window "Systemkonfiguration" for `dialogs --screenshots`: drawn on a demo
// database of its own in a temporary folder (dbinit --demo), with the administrator logged in
// and FEIERTAGEGESETZ given a history, so that the list, the history and the editing part all
// show something. Writes DIR/systemkonfiguration.png.

#include <QString>

// False (after saying why on stderr) when the picture could not be made.
bool GWriteKonfigScreenshot(const QString& sDir);
