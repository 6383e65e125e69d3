#pragma once
// `dialogs --screenshots DIR`: opens every entry of GDialogEntries in turn, takes a picture of
// the dialog it shows (with a drawn title bar, since offscreen windows have none) and closes
// it again; the pictures are DIR/<entry>.png, and DIR/hauptfenster.png shows the main window.
// The regions' window is drawn on a demo database of its own (dialogs/RegionenScreenshots.h):
// DIR/regionen.png, regionen-pflichtfeld.png and dbcontrols.png; the configuration's window
// likewise (dialogs/KonfigScreenshots.h): DIR/systemkonfiguration.png.

#include <QString>

class QWidget;

// The window with a plain title bar drawn above it, as a PNG file; false when not written.
bool GSaveWindowPicture(QWidget& window, const QString& sFile);

// 0 when every picture was written; otherwise 1 after naming the missing ones on stderr.
int GWriteScreenshots(const QString& sDir);
