#pragma once
// Message reporting: the one routine through which every part of the system tells the user
// something or asks a question. A message is translated, written as one line to the messages
// log (program name + "Messages.log" in the Logs directory; line breaks stored as "|"), and
// shown in the message box (log/GlobalMessageBox.h) through the current view
// (log/MessageBoxView.h), or only logged. Main thread only.
//
// Flags (iFlags): the low byte as the Windows message box flags -
//   bits 0-3 buttons: 0 "OK"; 1 "OK" "Abbruch"; 2 "Abbruch" "Wiederholen" "Ignorieren";
//            3 "Ja" "Nein" "Abbruch"; 4 "Ja" "Nein"; 5 "Wiederholen" "Abbruch"
//   bits 4-7 icon: 0x10 stop, 0x20 question, 0x30 exclamation, anything else information;
//   a low byte of 0 counts as 0x40 (information, "OK").
// Results: 0 suppressed (connection lost), 1 "OK" or nothing waited for, 2 "Abbruch" or
// closed, 4 "Wiederholen", 5 "Ignorieren", 6 "Ja", 7 "Nein", -1..-4 the caller-named buttons.
// Callers asking a question compare with 6.

#include <functional>
#include <string>

#include "platform/datetime/DateTime.h"

class CSysLog;
class TGlobalMessageBox;

// The flags and results that callers use most, named as the platform's message box names them.
constexpr int MB_ICONINFORMATION = 0x40;  // a notice with "OK"
constexpr int MB_YESNO_QUESTION = 0x24;   // "Ja" and "Nein" with the question icon
constexpr int ID_YES = 6;
constexpr int ID_NO = 7;

constexpr int MSG_NOALARM = 0x100;   // never write an alarm record for this message
constexpr int MSG_LOGONLY = 0x200;   // log only, show nothing, result 1
constexpr int MSG_ALARM = 0x400;     // with log-only display also write an alarm record
constexpr int MSG_MODELESS = 0x800;  // a one-button message is shown without waiting

constexpr int MSGBOX_MODELESS = 2;  // box flag: MSG_MODELESS for every message
constexpr int MSGBOX_LOGONLY = 8;   // box flag: MSG_LOGONLY for every message; caller's log

// Opens message reporting once at program start: creates GlobalMessageBox if needed and the
// messages log. With MSGBOX_LOGONLY the caller supplies the log in pLog (keeps ownership; null
// means nothing is logged) and the program name is not taken; otherwise the box owns a new
// CSysLog on sProgramName + "Messages.log" with an empty prefix. Returns 0.
int GMessageLogOpen(int iBoxFlags, const std::string& sProgramName, CSysLog* pLog = nullptr);

// Translates sText (a translation replaces it) and shows it through GShowMessageBox.
// sButtons: empty or up to four captions separated by "|"; sCaption: empty (program name) or
// the window caption; iAlarmGroup, iAlarmLevel: of the alarm record of a log-only alarm
// message (0 = none); pfnPoll: run while a question waits, about every 2 seconds.
// An empty text opens the log browser on the last logged message.
int GMessageBox(const std::string& sText, int iFlags = 0, const std::string& sButtons = "",
                const std::string& sCaption = "", int iAlarmGroup = 0, int iAlarmLevel = 0,
                std::function<void(TGlobalMessageBox&)> pfnPoll = {});

// The part after the translation; only GMessageBox calls it.
int GShowMessageBox(const std::string& sText, int iFlags = 0, const std::string& sButtons = "",
                    const std::string& sCaption = "", int iAlarmGroup = 0, int iAlarmLevel = 0,
                    std::function<void(TGlobalMessageBox&)> pfnPoll = {});

// --- alarm records -------------------------------------------------------------------------

// The arguments of GAlarmInsert (one GLALARM row).
struct TAlarmRequest {
  int iAlarmTyp = 1;
  int iAlarmGruppe = 0;
  int iAlarmGruppe2 = 0;
  TDateTime dtDatzeit = 0;
  double dBnr = 0;
  int iAlarmStufe = 0;
  std::string sSender;
  std::string sInfoText;
  int iTnr = 0;
  int iTuerNr = 0;
  bool bAussen = false;
  int iAuswNr = 0;
  int iCode = 0;
  int iAlNr = 0;
};

// Where a log-only alarm message writes its alarm record. The database layer sets it to
// GAlarmInsert; while it is empty no record is written.
extern std::function<void(const TAlarmRequest&)> g_pfnAlarmInsert;

// The decisions of GShowMessageBox, for callers and tests.
bool GIsLogOnly(int iBoxFlags, int iFlags);
bool GWantsAlarm(int iFlags, int iAlarmGroup, int iAlarmLevel);
