#pragma once
// TGlobalMessageBox: the one message box form of the process, as a model. It holds every
// control's state as the form would (caption, icon, memo text and its wrapped line count,
// the counters "Mitteilung n von m", the arrow buttons, four buttons with caption, result,
// width and position, the form's height) and does all the layout arithmetic, so that views
// (the terminal view of the console, a widget view of GUI programs) only draw it and report
// what the user chose. Geometry is in pixels of a 96 dpi screen, as the form was designed.
//
// The instance GlobalMessageBox is created by GMessageLogOpen or the first message; a program
// that must start its reporting afresh replaces it with GRecreateGlobalMessageBox. The process
// owns it until it ends. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/StringList.h"

class CSysLog;

// The Windows system icon a message shows, from its flags' bits 4 to 7.
enum class TMsgIcon { Hand, Question, Exclamation, Asterisk };

struct TMsgButton {
  std::string sCaption;
  int iModalResult = 2;
  int iLeft = 0;
  int iTop = 0;
  int iWidth = 75;
  int iHeight = 25;
  bool bVisible = true;
};

class TGlobalMessageBox {
public:
  // The form resource: client area 449 x 233 in a sizeable frame.
  static constexpr int CLIENT_WIDTH = 449;
  static constexpr int CLIENT_HEIGHT = 233;
  static constexpr int FRAME_WIDTH = 16;   // both side borders of a sizeable window
  static constexpr int FRAME_HEIGHT = 39;  // title bar and both borders
  static constexpr int MEMO_WIDTH = 385;   // the memo between icon and right edge
  static constexpr int MIN_HEIGHT = 240;
  static constexpr int TIMER_INTERVAL = 2000;  // ms between two calls of the poll routine

  TGlobalMessageBox();
  ~TGlobalMessageBox();
  TGlobalMessageBox(const TGlobalMessageBox&) = delete;
  TGlobalMessageBox& operator=(const TGlobalMessageBox&) = delete;

  // --- what the screen offers (set by the view) ---------------------------------------------
  int m_iScreenHeight = 1080;
  int m_iPixelsPerInch = 96;
  // Width of a caption on the form's canvas; by default 6 pixels a character, the average of
  // the form's 8-point sans-serif font. Views with real fonts replace it.
  std::function<int(const std::string&)> m_pfnTextWidth;

  // --- the form's state ---------------------------------------------------------------------
  int m_iWidth = CLIENT_WIDTH + FRAME_WIDTH;
  int m_iHeight = CLIENT_HEIGHT + FRAME_HEIGHT;
  int ClientHeight() const { return m_iHeight - FRAME_HEIGHT; }
  std::string m_sCaption;
  TMsgIcon m_Icon = TMsgIcon::Asterisk;
  std::string m_sMsg;       // the memo's text, line breaks as CR LF
  int m_iMsgLineCount = 0;  // its lines after word wrap
  int m_iMsgCnt = 1;        // "Mitteilung" n
  int m_iMsgAll = 1;        // "von" m
  bool m_bArrowsVisible = false;
  std::array<TMsgButton, 4> m_aButtons;  // Button1 .. Button4
  int m_iButtonCount = 1;
  bool m_bVisible = false;
  int m_iModalResult = 0;

  // --- the form's own fields ----------------------------------------------------------------
  std::string m_sLogFileName;
  std::string m_sProgramName;
  TStringList m_slLog;
  int m_iLogIndex = 0;
  int m_iBoxFlags = 0;
  CSysLog* m_pMessageLog = nullptr;  // owned by m_pOwnedLog or by the caller of GMessageLogOpen
  std::function<void(TGlobalMessageBox&)> m_pfnPoll;

  // Takes ownership of the messages log that GMessageLogOpen created.
  void AdoptMessageLog(std::unique_ptr<CSysLog> pLog);

  // --- layout -------------------------------------------------------------------------------
  // Fills the form for one message, after it was logged: reads the log for browsing, sets
  // caption, icon, buttons, their layout, the text, the counters and the height. iFlags has
  // its low byte completed already (0 became 0x40).
  void Prepare(const std::string& sText, int iFlags, const std::string& sButtons,
               const std::string& sCaption);

  // Single steps of Prepare, for views and tests.
  bool ReadLog();  // false: no log or unreadable
  void SetIcon(int iFlags);
  // Captions, results and widths; returns the gap between buttons.
  int SetButtons(int iFlags, const std::string& sButtons);
  void LayoutButtons(int iGap);
  void SetText(const std::string& sText);  // "|" becomes a line break
  void SetHeight();

  // --- events -------------------------------------------------------------------------------
  // The arrows: bUp steps to the later message, otherwise to the earlier one; nothing happens
  // beyond either end.
  void SpeedButtonUpDownClick(bool bUp);
  // Hides the form (ends a modeless display).
  void Button1Click();
  // Hides the form and forgets the browse list, so the next message reads the log anew.
  void FormClose();
  // The poll routine of the current modal display, if any.
  void Timer1Timer();
  // Ends a modal display with the result of the chosen button (2: window closed).
  void EndModal(int iResult);

private:
  std::unique_ptr<CSysLog> m_pOwnedLog;
};

// The form, empty until created. Only the two routines below create or replace it.
extern const std::unique_ptr<TGlobalMessageBox>& GlobalMessageBox;
// Creates GlobalMessageBox when it does not exist yet.
TGlobalMessageBox& GCreateGlobalMessageBox();
// Replaces GlobalMessageBox by a fresh box: no messages log, no flags, no browse list. The
// earlier box is destroyed, its log closed with it; whoever held on to it (a view's window)
// must take the new one. What the view had set about the screen carries over, so that a
// window view keeps laying out with its font.
TGlobalMessageBox& GRecreateGlobalMessageBox();
