#pragma once
// Building a dialog form's widgets: the dialog form collects, translates and offers for renaming
// only widgets with an object name, so every widget that shows a text is made through Named.
// Texts written in the source are UTF-8.

#include <QLabel>
#include <QString>

#include "forms/QtText.h"

template <class TWidget>
TWidget* Named(TWidget* pWidget, const char* pszName) {
  pWidget->setObjectName(GSourceText(pszName));
  return pWidget;
}

// A label with the text pszUtf8 whose accelerator moves the focus to pBuddy.
inline QLabel* BuddyLabel(const char* pszName, const char* pszUtf8, QWidget* pBuddy) {
  auto* pLabel = Named(new QLabel(GSourceText(pszUtf8)), pszName);
  pLabel->setBuddy(pBuddy);
  return pLabel;
}
