#pragma once
// The pictures of the window and of the data-aware controls that the README shows, made
// offscreen or on a desktop: regionen.png (the window on Bayern with its holidays),
// regionen-pflichtfeld.png (the name emptied: the mandatory field in the signal colour) and
// dbcontrols.png (the three controls, marked and unmarked). Nothing is saved; the holiday
// check generates missing holidays when the user may change the regions.

#include <QString>

class TRegionenDialog;

// Writes the three PNG files into sDir; raises Exception when one cannot be written.
void GMakeScreenshots(TRegionenDialog& dialog, const QString& sDir);
