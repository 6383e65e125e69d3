#pragma once
// Escape in a data-aware control that holds a change of its own gives the stored value back
// (the control does that itself); a dialog with such controls closes on Escape only otherwise.

#include <QKeyEvent>
#include <QWidget>

#include "forms/dbcontrols/FieldBinding.h"

// True when pEvent is Escape and pFocus is a data-aware control with a pending change: the
// dialog leaves the key to the control.
inline bool GEscapeBelongsToField(const QKeyEvent* pEvent, const QWidget* pFocus) {
  if (pEvent->key() != Qt::Key_Escape) return false;
  const auto* pBinding = dynamic_cast<const TFieldBinding*>(pFocus);
  return pBinding != nullptr && pBinding->DataModified();
}
