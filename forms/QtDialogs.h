#pragma once
// The one call with which a GUI program gets windows instead of terminal prompts: the message
// box window as the view of GMessageBox, and the input dialogs behind GInputText and
// GInputDate. Without a QApplication (the console) nothing is installed and the terminal
// forms stay. Call once at start-up, after creating the QApplication and opening message
// reporting (GMessageLogOpen): the message box then measures its buttons and text with the
// window's font and knows the screen's height. When the application object goes away the
// terminal forms come back by themselves. Main (GUI) thread only.

// True when the dialogs were installed (a QApplication exists).
bool GInstallQtDialogs();
