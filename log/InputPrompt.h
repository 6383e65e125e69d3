#pragma once
// The input dialog in its terminal form, for the console: a prompt line on standard error with
// the default in brackets; Enter keeps the default. With a password character nothing typed is
// shown and the default appears masked. With no terminal on standard input, or at the end of
// input, the question counts as cancelled at once, so nothing blocks a scheduled run.
// Main thread only.
//
// A GUI program installs its dialogs in place of the prompts once at start-up
// (GSetInputDialogs), so the code that asks questions gets a window there and a prompt in the
// console without knowing which.

#include <string>

#include "platform/datetime/DateTime.h"

// Asks once. True with the answer (the default for an empty line); false when cancelled.
// The prompt is shown as given (callers translate it).
bool GInputTextQuery(const std::string& sPrompt, const std::string& sDefault,
                     const std::string& sPasswordChar, std::string& sAnswer);

// Replaces GInputText and GInputDate as a whole (each with the contract stated below); a null
// pointer restores the terminal prompt for that routine.
using TInputTextFn = std::string (*)(const std::string& sPrompt, const std::string& sDefault,
                                     const std::string& sPasswordChar);
using TInputDateFn = TDateTime (*)(const std::string& sPrompt, TDateTime dtDefault);
void GSetInputDialogs(TInputTextFn pfnInputText, TInputDateFn pfnInputDate);

// The terminal prompts behind GInputText and GInputDate, whatever is installed.
std::string GInputTextPrompt(const std::string& sPrompt, const std::string& sDefault,
                             const std::string& sPasswordChar);
TDateTime GInputDatePrompt(const std::string& sPrompt, TDateTime dtDefault);

// The translated sPrompt is asked; the answer, or sDefault when cancelled.
std::string GInputText(const std::string& sPrompt, const std::string& sDefault = "",
                       const std::string& sPasswordChar = "");

// Asks for a date with dtDefault as short date text ("dd.mm.yyyy"); the prompt is shown
// untranslated. The typed text is completed like any typed date (GDateInput: "h" today, "5.3"
// 5 March of this year, ...). A text that is no date is reported and asked again. Returns the
// date, or 0 when cancelled.
TDateTime GInputDate(const std::string& sPrompt, TDateTime dtDefault);
