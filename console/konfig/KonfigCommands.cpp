// konfig: start-up, the four commands, the login for changes.

#include "console/konfig/KonfigCommands.h"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "common/Globals.h"
#include "config/ConfigTable.h"
#include "config/ConfigValues.h"
#include "config/Settings.h"
#include "console/konfig/KonfigOutput.h"
#include "db/DataModules.h"
#include "db/DbConnect.h"
#include "db/QRNkbmMemTable.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "forms/Rights.h"
#include "log/GlobalMessageBox.h"
#include "log/InputPrompt.h"
#include "log/MessageBox.h"
#include "log/TerminalMessageView.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Terminal.h"
#include "platform/text/Text.h"
#include "schema/DbInit.h"

namespace {

// A failure that the user is told about on standard error; ends the command with exit code 1.
struct TKonfigError {
  std::string sText;  // Windows-1252
};

// --yes: every question of the write is answered "Ja", every date question with its default;
// what was asked and answered still shows on standard error.
class TAnswerYesView : public TMessageBoxView {
public:
  void ShowModeless(TGlobalMessageBox& box) override { m_Terminal.ShowModeless(box); }
  int ShowModal(TGlobalMessageBox& box) override {
    for (int i = 0; i < box.m_iButtonCount; ++i) {
      if (box.m_aButtons[i].iModalResult != ID_YES) continue;
      m_Terminal.ShowModeless(box);
      WriteStderr("--yes: Ja\n");
      box.EndModal(ID_YES);
      return ID_YES;
    }
    return m_Terminal.ShowModal(box);
  }
  void ShowPlainMessage(const std::string& sText) override { m_Terminal.ShowPlainMessage(sText); }

private:
  TTerminalMessageView m_Terminal;
};

TDateTime AnswerDateWithDefault(const std::string& sPrompt, TDateTime dtDefault) {
  WriteStderr(ControlsToBlanks(sPrompt) + " " + DateToStr(dtDefault) + " (--yes)\n");
  return dtDefault;
}

void StartLibrary(const TKonfigOptions& options) {
  GCreateDataModules();
  GRecreateGlobalMessageBox();
  GMessageLogOpen(MSGBOX_MODELESS, "Konfig");
  if (!options.sDatabase.empty()) {
    GUseEmbeddedDatabase(Cp1252(options.sDatabase));
  } else {
    GLoadSettings();
  }
}

// The key the command names. A name outside the catalogue only with --force, as a text.
TConfigKeyInfo KeyOf(const TKonfigOptions& options) {
  const std::string sName = Cp1252(options.sName);
  if (const TConfigKeyInfo* pKey = GFindConfigKey(sName)) return *pKey;
  if (!options.bForce) {
    throw TKonfigError{sName + Cp1252(" ist kein Schlüssel der Systemkonfiguration (konfig list "
                                      "zeigt alle); --force nimmt den Namen trotzdem.")};
  }
  return {sName.substr(0, CONFIG_NAME_MAXLEN), TCatalogueKind::Text, false, ""};
}

void PrintList(const TKonfigOptions& options) {
  std::vector<TKonfigListEntry> aEntries;
  for (const TConfigKeyInfo& key : GConfigKeys()) aEntries.push_back({&key, GConfigValueOn(key)});
  WriteStdout(options.bJson ? GKonfigListJson(aEntries) : GKonfigListText(aEntries));
}

void PrintValue(const TKonfigOptions& options) {
  const TConfigKeyInfo key = KeyOf(options);
  WriteStdout(
      ControlsToBlanks(GConfigValueOn(key, options.iUser, options.dtDate.value_or(0)).sValue) +
      "\n");
}

void PrintHistory(const TKonfigOptions& options) {
  const TConfigKeyInfo key = KeyOf(options);
  const std::vector<TConfigRow> aRows = GConfigHistory(key.sName, options.iUser);
  WriteStdout(options.bJson ? GKonfigHistoryJson(aRows) : GKonfigHistoryText(aRows));
}

// The user who changes: checked against GLBENUTZ and GLRECHT; g_dCurrentBnr becomes the
// user's number for the audit row.
void LogIn(const TKonfigOptions& options) {
  if (options.sLogin.empty()) {
    throw TKonfigError{
        Cp1252("Ändern nur mit Anmeldung: --login NAME (das Kennwort kommt aus "
               "VELQOR_USER_PASSWORD oder wird abgefragt).")};
  }
  const char* pszKey = std::getenv("VELQOR_ADMIN_PASSWORD_KEY");
  g_sPasswordKey = pszKey ? std::string(pszKey) : DBINIT_DEFAULT_PASSWORD_KEY;
  g_sCurrentUser = Cp1252(options.sLogin);
  if (const char* psz = std::getenv("VELQOR_USER_PASSWORD")) {
    g_sCurrentPassword = Cp1252(psz);
  } else {
    g_sCurrentPassword = GInputTextPrompt("Kennwort von " + g_sCurrentUser + ":", "", "*");
  }
  if ((GCheckRights(g_sCurrentUser, g_sCurrentPassword, KONFIG_RIGHTS_FUNCTION, true) &
       RIGHT_UPDATE) == 0) {
    throw TKonfigError{"Keine Berechtigung: " + g_sCurrentUser +
                       Cp1252(" hat kein Änderungsrecht auf die Programmfunktion ") +
                       KONFIG_RIGHTS_FUNCTION + ", oder das Kennwort stimmt nicht."};
  }
  TkbmMemTable qUser;
  GSqlOpen(&qUser, "select BNR from GLBENUTZ where" + GSqlCondition("NAME", "=", g_sCurrentUser));
  if (!qUser.IsEmpty()) g_dCurrentBnr = qUser.FieldByName("BNR").AsFloat();
  GSqlClose(&qUser);
}

std::string ValueToSet(const TKonfigOptions& options) {
  if (options.sValue != "-") return Cp1252(options.sValue);
  std::string sLine;
  std::getline(std::cin, sLine);
  if (!sLine.empty() && sLine.back() == '\r') sLine.pop_back();
  return Cp1252(sLine);
}

int SetValue(const TKonfigOptions& options) {
  const TConfigKeyInfo key = KeyOf(options);
  if (key.bAdmin) {
    throw TKonfigError{key.sName + Cp1252(" steht in CONFIGADMIN ohne Verlauf und wird dort "
                                          "gepflegt, nicht mit konfig.")};
  }
  const std::string sValue = ValueToSet(options);
  if (const std::string sProblem = GConfigValueProblem(key.eKind, sValue); !sProblem.empty()) {
    throw TKonfigError{key.sName + " (" + GConfigKindText(key.eKind) + "): " + sProblem};
  }
  LogIn(options);
  if (options.bYes) {
    GSetMessageBoxView(std::make_unique<TAnswerYesView>());
    GSetInputDialogs(nullptr, AnswerDateWithDefault);
  }
  const TConfigChange change{&key, sValue, options.iUser.value_or(0),
                             options.dtDate.value_or(Date())};
  TDateTime dtWritten = 0;
  switch (GConfigChangeValue(change, g_dCurrentBnr, &dtWritten)) {
    case TConfigChangeResult::Written:
      WriteStdout(key.sName + " = " + ControlsToBlanks(sValue) + " ab " + DateToStr(dtWritten) +
                  "\n");
      return KONFIG_EXIT_OK;
    case TConfigChangeResult::Unchanged:
      WriteStdout(key.sName + Cp1252(": unverändert, ") + ControlsToBlanks(sValue) + " gilt am " +
                  DateToStr(change.dtFrom) + " schon\n");
      return KONFIG_EXIT_OK;
    case TConfigChangeResult::NotWritten: break;
  }
  throw TKonfigError{key.sName + ": nichts geschrieben (eine Frage wurde abgebrochen oder nicht " +
                     "beantwortet - ohne Terminal beantwortet --yes sie -, oder die Datenbank " +
                     "hat abgelehnt)."};
}

int RunCommand(const TKonfigOptions& options) {
  switch (options.eCommand) {
    case TKonfigCommand::List: PrintList(options); break;
    case TKonfigCommand::Get: PrintValue(options); break;
    case TKonfigCommand::History: PrintHistory(options); break;
    case TKonfigCommand::Set: return SetValue(options);
  }
  return KONFIG_EXIT_OK;
}

}  // namespace

int GKonfigRun(const TKonfigOptions& options) {
  StartLibrary(options);
  if (!GDbConnect(true)) {
    GFreeAllDataModules();
    return KONFIG_EXIT_UNUSABLE;
  }
  int iExitCode = KONFIG_EXIT_ERROR;
  try {
    iExitCode = RunCommand(options);
  } catch (const TKonfigError& error) {
    WriteStderr("konfig: " + error.sText + "\n");
  } catch (const EAbort&) {
    // the database layer has shown why
  } catch (const Exception& e) {
    WriteStderr("konfig: " + e.Message() + "\n");
  }
  GSetMessageBoxView(nullptr);
  GFreeAllDataModules();
  return iExitCode;
}
