#pragma once
// GInputText and GInputDate as dialogs, for GUI programs; GInstallQtDialogs
// (forms/QtDialogs.h) puts them behind the routines of log/InputPrompt.h. Main (GUI) thread.

#include <string>

#include "platform/datetime/DateTime.h"

// Asks for a text in the input dialog: caption g_sProgramTitle, the translated prompt,
// sDefault in the field (typed characters hidden when sPasswordChar is not empty). The
// answer after "Ok", else sDefault.
std::string GInputTextDialog(const std::string& sPrompt, const std::string& sDefault,
                             const std::string& sPasswordChar);

// Asks for a date: the prompt untranslated, dtDefault as short date text, the calendar
// button shown; the typed text is completed like any typed date ("h" today, "5.3" 5 March of
// this year). The date after "Ok", else 0.
TDateTime GInputDateDialog(const std::string& sPrompt, TDateTime dtDefault);
