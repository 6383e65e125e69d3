#pragma once
// What the data-aware controls share about keys and leaving: which keys change a control's
// text (and so need the table in edit mode first), and the exit handling that writes the
// control's pending value into its field. When the field refuses the value, the focus goes
// back to the control and the error is shown the way the program shows errors, through
// message reporting, once the focus change is over.

#include <string>

class QKeyEvent;
class QWidget;
class TDataLink;

// Printable characters, Backspace, Delete, cut and paste.
bool GIsEditingKey(const QKeyEvent& event);

// The link writes the control's pending value (UpdateRecord). On an error the control gets the
// focus back, the error is shown, and the answer is false; the caller then skips its own exit
// handling.
bool GDataControlExit(QWidget& control, TDataLink& link);

// Shows sText through GMessageBox (stop icon) after the current event; nothing when the
// control ends first or the text is empty (a silent abort).
void GShowControlError(QWidget& control, const std::string& sText);
