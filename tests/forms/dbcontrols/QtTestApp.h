#pragma once
// The widget tests' application and helpers: one QApplication for the whole test program
// (offscreen, set by ctest's environment), and a window made active so that focus moves as it
// does for a user.

#include <QWidget>

// Shows the window, makes it active and waits until it is; asserts in the caller's test.
void ShowActive(QWidget& window);
// Runs the posted events (the controls show their errors after the focus change).
void ProcessEvents();
