#pragma once
// What the widget tests share: the application (offscreen, made by the test program's main),
// and a way to act inside a modal loop (ModalWatch.h), since a modal dialog returns only when
// it is closed.

#include "tests/forms/ModalWatch.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

// The window's title as the system's text.
std::string TitleOf(const QWidget* pWindow);

// Makes the window active, so that focus changes reach its fields as they would for a user.
void Activate(QWidget& window);
