#pragma once
// Typing and pasting as a user does, with any character: QTest::keyClicks stops at non-ASCII
// text, so each character is sent as a key event of its own.

#include <QString>

class QWidget;

// Types s into pWidget, one key event per character.
void TypeText(QWidget* pWidget, const QString& s);
// Puts s on the clipboard and pastes it with Ctrl+V.
void PasteText(QWidget* pWidget, const QString& s);
// The refusal a field shows (its tool tip), empty when none is up; clears it for the next.
QString TakeShownRefusal();
