#pragma once
// The regions' window in `dialogs --screenshots DIR`: the other pictures show the dialogs
// without a database, this one needs data. It builds a demo database in a temporary folder,
// connects to it as the demo administrator, writes the regions window's pictures with the
// routine of the program regionen (dialogs/regionen/Screenshots.h) and disconnects again.

#include <QString>

// True when the pictures were written; otherwise names the reason on stderr.
bool GWriteRegionenScreenshots(const QString& sDir);
