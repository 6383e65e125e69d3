/*
 * Routes every message. GMessageBox translates; GShowMessageBox makes sure the box exists and logs
 * the text. It then either only logs (with an optional alarm record), hands the text to the plain
 * dialog while the box is up, shows it modeless, or waits modally with the poll routine. The box
 * model keeps the state between calls, and the view in use does the drawing.
 */
#include "log/MessageBox.h"

#include "common/Globals.h"
#include "common/Translation.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBoxView.h"
#include "log/MessageLines.h"
#include "log/SysLog.h"

std::function<void(const TAlarmRequest&)> g_pfnAlarmInsert;

int GMessageLogOpen(int iBoxFlags, const std::string& sProgramName, CSysLog* pLog) {
  TGlobalMessageBox& box = GCreateGlobalMessageBox();
  box.m_iBoxFlags = iBoxFlags;
  box.m_sLogFileName = sProgramName + "Messages.log";
  if (iBoxFlags & MSGBOX_LOGONLY) {
    // Drops any log the box owned before, so the caller's pointer is the only log in use.
    box.AdoptMessageLog(nullptr);
    box.m_pMessageLog = pLog;
  } else {
    box.m_sProgramName = sProgramName;
    box.AdoptMessageLog(std::make_unique<CSysLog>(box.m_sLogFileName, ""));
  }
  return 0;
}

int GMessageBox(const std::string& sText, int iFlags, const std::string& sButtons,
                const std::string& sCaption, int iAlarmGroup, int iAlarmLevel,
                std::function<void(TGlobalMessageBox&)> pfnPoll) {
  std::string sShown = sText;
  // An empty result keeps the original text.
  const std::string sTranslated = GTranslate(sText, TRANSLATE_CURRENT, false);
  if (!sTranslated.empty()) sShown = sTranslated;
  return GShowMessageBox(sShown, iFlags, sButtons, sCaption, iAlarmGroup, iAlarmLevel,
                         std::move(pfnPoll));
}

bool GIsLogOnly(int iBoxFlags, int iFlags) {
  return (iBoxFlags & MSGBOX_LOGONLY) != 0 || (iFlags & MSG_LOGONLY) != 0;
}

bool GWantsAlarm(int iFlags, int iAlarmGroup, int iAlarmLevel) {
  return (iFlags & MSG_NOALARM) == 0 && (iFlags & MSG_ALARM) != 0 && iAlarmGroup != 0 &&
         iAlarmLevel != 0;
}

namespace {

void WriteAlarm(const TGlobalMessageBox& box, const std::string& sText, int iAlarmGroup,
                int iAlarmLevel) {
  if (!g_pfnAlarmInsert) return;
  TAlarmRequest request;
  request.iAlarmTyp = 1;
  request.iAlarmGruppe = iAlarmGroup;
  request.iAlarmGruppe2 = 0;
  request.dtDatzeit = Now();
  request.dBnr = g_dCurrentBnr;
  request.iAlarmStufe = iAlarmLevel;
  request.sSender = box.m_sProgramName;
  request.sInfoText = sText;
  g_pfnAlarmInsert(request);
}

bool IsModeless(const TGlobalMessageBox& box, int iFlags) {
  return ((box.m_iBoxFlags & MSGBOX_MODELESS) != 0 || (iFlags & MSG_MODELESS) != 0) &&
         box.m_iButtonCount == 1;
}

}  // namespace

int GShowMessageBox(const std::string& sText, int iFlags, const std::string& sButtons,
                    const std::string& sCaption, int iAlarmGroup, int iAlarmLevel,
                    std::function<void(TGlobalMessageBox&)> pfnPoll) {
  // While the database connection is lost, an interactive program neither logs nor shows the
  // message, and the result is 0.
  if (g_bDbConnectionLost && !g_bUnattended) return 0;
  GStatusText(sText);
  // A message before GMessageLogOpen opens the box itself with flags 1 and a log named
  // "Messages.log".
  if (GlobalMessageBox == nullptr) GMessageLogOpen(1, "", nullptr);
  TGlobalMessageBox& box = *GlobalMessageBox;
  if ((iFlags & 0xFF) == 0) iFlags |= 0x40;

  std::string sShown = sText;
  if (!sShown.empty() && box.m_pMessageLog != nullptr) {
    const std::string sLine = GLineBreaksToBars(sShown);
    box.m_pMessageLog->Write(sLine, false);
    const TDateTime dtNow = Now();
    // The shown text gets date and time on a first line; an empty text skips logging and stays
    // empty.
    sShown = DateToStr(dtNow) + " " + TimeToStr(dtNow) + "\r\n" + sLine;
  }

  if (GIsLogOnly(box.m_iBoxFlags, iFlags)) {
    if (GWantsAlarm(iFlags, iAlarmGroup, iAlarmLevel))
      WriteAlarm(box, sShown, iAlarmGroup, iAlarmLevel);
    return 1;
  }

  TMessageBoxView& view = GMessageBoxView();
  // A box that is up (a modeless notice, or a question whose poll routine reports) keeps its
  // content: the new message goes to the plain dialog.
  if (box.m_bVisible) {
    view.ShowPlainMessage(GBarsToLineBreaks(sShown));
    return 1;
  }
  box.Prepare(sShown, iFlags, sButtons, sCaption);
  // Modeless needs the single button that Prepare has just counted, so this test must come after
  // Prepare.
  if (IsModeless(box, iFlags)) {
    box.m_bVisible = true;
    view.ShowModeless(box);
    return 1;
  }
  view.ProcessMessages();
  box.m_pfnPoll = std::move(pfnPoll);
  // One poll before the display, as the view's contract expects. The poll routine is cleared
  // afterwards so that a later message does not run it.
  box.Timer1Timer();
  box.m_bVisible = true;
  const int iResult = view.ShowModal(box);
  box.m_pfnPoll = nullptr;
  return iResult;
}
