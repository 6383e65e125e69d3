#pragma once
// Acting inside a modal loop, for widget tests: a modal dialog returns only when it is closed,
// so what the test does in it runs from a timer of that loop.

#include <QTimer>
#include <QWidget>
#include <functional>

// Runs fn once with the next modal window that opens after this call (from inside that
// window's modal loop); fn usually reads the window and closes it. The watch ends by itself
// after fn ran; delete the returned timer to end it earlier.
QTimer* OnNextModal(std::function<void(QWidget*)> fn);
