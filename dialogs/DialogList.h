#pragma once
// The dialogs and message box kinds that the program `dialogs` offers: one entry per button of
// its main window and per picture of `dialogs --screenshots`. New entries go into
// GDialogEntries (DialogList.cpp) and nowhere else.

#include <functional>
#include <string>
#include <vector>

struct TDialogEntry {
  const char* pszFile;            // picture name without ".png"
  const char* pszCaption;         // the main window's button (UTF-8)
  std::function<void()> pfnOpen;  // opens the dialog modally and returns when it is closed
};

std::vector<TDialogEntry> GDialogEntries();
