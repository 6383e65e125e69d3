#pragma once
// Where a dialog opens: the saved position of the user (CONFIG keys WPOS_X_, WPOS_Y_, WPOS_W_
// and WPOS_H_ followed by the dialog's design caption) kept on the available desktop, or the
// dialog centred on the screen when nothing is saved. Plain arithmetic, no display needed.

#include <string>

struct TWindowRect {
  int iLeft = 0;
  int iTop = 0;
  int iWidth = 0;
  int iHeight = 0;
};

// The four texts as read from CONFIG; empty (after trimming) means "not saved". Each is read
// as a decimal integer from its leading digits (no digits read as 0).
struct TSavedWindowPos {
  std::string sX;
  std::string sY;
  std::string sW;
  std::string sH;
};

// The CONFIG key of one value: sPrefix ("WPOS_X_" ...) + the design caption.
inline constexpr const char* WPOS_X = "WPOS_X_";
inline constexpr const char* WPOS_Y = "WPOS_Y_";
inline constexpr const char* WPOS_W = "WPOS_W_";
inline constexpr const char* WPOS_H = "WPOS_H_";

// The dialog's place for its current geometry rcForm (width and height as designed or last
// set). All rectangles are outer ones, frame included, as the values are saved: left and top
// of the frame, its width and height. A saved left stays within the desktop's left and its
// width less 200, a saved top within its top and its height less 100, so that the title bar
// can always be reached; a saved size never shrinks the dialog below rcForm's size. No size,
// saved or designed, is larger than the desktop (the screen's available area). Without a
// saved left or top the dialog is centred on the screen (iScreenWidth, iScreenHeight) on that
// axis, halves truncated toward zero, and then kept on the desktop (off a task bar).
TWindowRect GPlaceWindow(const TSavedWindowPos& saved, const TWindowRect& rcForm,
                         const TWindowRect& rcDesktop, int iScreenWidth, int iScreenHeight);
