// The rows of the dialogs on Qt (tests/support/ProcessStateList.h), added to the reset of every
// program that links widgets_test_support.

#include "forms/Dialog.h"
#include "forms/Eingabe.h"
#include "forms/Kalender.h"
#include "tests/support/ProcessState.h"

namespace {

// The platform's key state, as the program starts: a test may replace it with a function of
// its own.
bool (*const CTRL_SHIFT_DOWN_AT_START)() = g_pfnCtrlShiftDown;

#define WIDGETS_STATE VELQOR_STATE_ROW
const TStateRow WIDGETS_ROWS[] = {
#include "tests/support/ProcessStateList.h"
};

const bool WIDGETS_ROWS_ADDED = GAddProcessStateRows(TStateGroup::Widgets, WIDGETS_ROWS);

}  // namespace
