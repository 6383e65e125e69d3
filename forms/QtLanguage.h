#pragma once
// The texts of a GUI program at its start: the product's translation catalogue and, while the
// language is German, Qt's own German texts, so that the buttons and dialogs that Qt draws
// itself (a password prompt's "Abbrechen", a file dialog) speak the language of the rest.
// Main (GUI) thread, once, after the QApplication exists and message reporting is open.

// The catalogue "Qalmo.txt" (log/TranslationLoad.h, GLoadCatalogue) for g_iSprache, then
// GInstallQtGerman when the language is German.
void GStartGuiLanguage();

// Installs Qt's German translations (Debian's qt6-translations-l10n) into the application.
// False when they are not installed: Qt's texts stay English, nothing else changes.
bool GInstallQtGerman();
