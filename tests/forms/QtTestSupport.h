#pragma once
// What the widget tests share: the application (offscreen, made by the test program's main),
// and a way to act inside a modal loop, since a modal dialog returns only when it is closed.

#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

// Runs fn once with the next modal window that opens after this call (from inside that
// window's modal loop); fn usually reads the window and closes it. The watch ends by itself
// after fn ran; delete the returned timer to end it earlier.
QTimer* OnNextModal(std::function<void(QWidget*)> fn);

// The window's title as the system's text.
std::string TitleOf(const QWidget* pWindow);

// Makes the window active, so that focus changes reach its fields as they would for a user.
void Activate(QWidget& window);
