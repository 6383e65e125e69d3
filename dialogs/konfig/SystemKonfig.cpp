// The window's logic: list, history, change.

#include "dialogs/konfig/SystemKonfig.h"

#include "common/Globals.h"
#include "forms/Rights.h"
#include "platform/text/Text.h"

namespace {

bool ReadDate(const std::string& sFrom, TDateTime& dt) {
  if (Trim(sFrom).empty()) {
    dt = Date();
    return true;
  }
  return TryStrToDate(Trim(sFrom), dt);
}

}  // namespace

void CSystemKonfig::Load() {
  const std::string sSelected = SelectedRow() ? SelectedRow()->pKey->sName : std::string();
  m_aRows.clear();
  for (const TConfigKeyInfo& key : GConfigKeys()) m_aRows.push_back({&key, GConfigValueOn(key)});
  m_bMayChange =
      (GCheckRights(g_sCurrentUser, g_sCurrentPassword, SYSTEMKONFIG_RIGHTS_FUNCTION, true) &
       RIGHT_UPDATE) != 0;
  m_iSelected = -1;
  m_aHistory.clear();
  if (sSelected.empty() || !SelectName(sSelected)) Select(0);
}

bool CSystemKonfig::Select(int iRow) {
  if (iRow < 0 || iRow >= static_cast<int>(m_aRows.size())) return false;
  m_iSelected = iRow;
  ReadHistory();
  return true;
}

bool CSystemKonfig::SelectName(const std::string& sName) {
  for (size_t i = 0; i < m_aRows.size(); ++i) {
    if (SameText(m_aRows[i].pKey->sName, sName)) return Select(static_cast<int>(i));
  }
  return false;
}

const TSystemKonfigRow* CSystemKonfig::SelectedRow() const {
  return m_iSelected < 0 ? nullptr : &m_aRows[m_iSelected];
}

void CSystemKonfig::ReadHistory() {
  const TSystemKonfigRow* pRow = SelectedRow();
  m_aHistory =
      pRow && !pRow->pKey->bAdmin ? GConfigHistory(pRow->pKey->sName) : std::vector<TConfigRow>{};
}

std::string CSystemKonfig::Problem(const std::string& sValue, const std::string& sFrom) const {
  const TSystemKonfigRow* pRow = SelectedRow();
  if (!pRow) return Cp1252("Kein Schlüssel gewählt.");
  if (!m_bMayChange) {
    return Cp1252("Sie haben keine Berechtigung zum Ändern der Systemkonfiguration!");
  }
  if (pRow->pKey->bAdmin) {
    return pRow->pKey->sName + Cp1252(" steht in CONFIGADMIN und wird hier nicht geändert.");
  }
  if (std::string sProblem = GConfigValueProblem(pRow->pKey->eKind, sValue); !sProblem.empty()) {
    return sProblem;
  }
  TDateTime dt = 0;
  if (!ReadDate(sFrom, dt)) return "'" + sFrom + Cp1252("' ist kein gültiges Datum.");
  return "";
}

CSystemKonfig::TSaveResult CSystemKonfig::Save(const std::string& sValue, const std::string& sFrom,
                                               std::string& sMessage) {
  sMessage = Problem(sValue, sFrom);
  if (!sMessage.empty()) return TSaveResult::Refused;
  const TConfigKeyInfo& key = *SelectedRow()->pKey;
  TDateTime dtFrom = 0;
  ReadDate(sFrom, dtFrom);
  TDateTime dtWritten = 0;
  switch (GConfigChangeValue({&key, sValue, 0, dtFrom}, g_dCurrentBnr, &dtWritten)) {
    case TConfigChangeResult::Written:
      m_aRows[m_iSelected].value = GConfigValueOn(key);
      ReadHistory();
      sMessage = "Gespeichert: " + key.sName + " = " + sValue + " ab " + DateToStr(dtWritten) + ".";
      return TSaveResult::Saved;
    case TConfigChangeResult::Unchanged:
      sMessage =
          key.sName + Cp1252(": unverändert, der Wert gilt am ") + DateToStr(dtFrom) + " schon.";
      return TSaveResult::Unchanged;
    case TConfigChangeResult::NotWritten: break;
  }
  sMessage = "Nicht gespeichert.";
  return TSaveResult::NotWritten;
}
