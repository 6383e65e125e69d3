/*
 * Implements the display-free regions model: PZBUNDES is read into a delta-tracking memory table,
 * and every step that can fail runs inside Attempt, which turns each exception into a
 * TRegionenOutcome instead of letting it escape. Load must come first, because Select, MoveTo,
 * Save and StoredHolidays do nothing, or only refuse, while the table is inactive. Load also sets
 * m_eAccess, which Save and CheckHolidays then read through MaySave. CheckMandatory stores the
 * field it rejects in m_sMissingField, and Save copies that field into its outcome. CheckMandatory
 * runs from Save and also from the table's BeforeScroll hook.
 */
#include "dialogs/regionen/RegionenModel.h"

#include "calendar/HolidayCalendar.h"
#include "common/Globals.h"
#include "common/Translation.h"
#include "config/ConfigTable.h"
#include "db/DeltaHandler.h"
#include "db/SharedTable.h"
#include "db/SqlLayer.h"
#include "forms/DbFailure.h"
#include "forms/Rights.h"
#include "log/MessageBox.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

constexpr int MB_ICONSTOP = 0x10;
constexpr int MB_ICONEXCLAMATION = 0x30;

// A mandatory field left empty: the save is refused before the database sees it.
VELQOR_EXCEPTION_CLASS(ERegionFieldMissing, EDatasetError);

// Ordered by code, so the record numbers used by MoveTo follow the codes' order.
const char* const REGIONEN_SQL =
    "select BUNDESLAND, BEZ, KALENDER from PZBUNDES order by BUNDESLAND";
// The order here decides which field is reported: when both BEZ and KALENDER are blank, BEZ is
// named.
const char* const MANDATORY_FIELDS[] = {"BUNDESLAND", "BEZ", "KALENDER"};

std::string Cp(const char* pszUtf8) { return Cp1252(pszUtf8); }

// Success: bOk set, no box, no reload offer, and the status line is changed only when sStatus is
// non-empty.
TRegionenOutcome Done(const std::string& sStatus) { return {true, sStatus, {}, 0, false, {}}; }

// The failure's one-line text goes to the status line and its longer text to the box.
TRegionenOutcome Failed(const TDbFailure& failure, int iIcon = MB_ICONSTOP) {
  return {false, failure.Line(), failure.BoxText(), iIcon, false, {}};
}

TRegionenOutcome NoPermission() {
  return {
      false, {}, Cp("Für diese Programmfunktion haben Sie keine Berechtigung!"), MB_ICONINFORMATION,
      false, {}};
}

// Runs fnWork; a failure becomes the outcome, led by sWhat. EAbort means the query layer has
// shown the reason already: only the status line says pszAbortedUtf8.
template <class TWork>
TRegionenOutcome Attempt(const std::string& sWhat, const TWork& fnWork,
                         const char* pszAbortedUtf8 = "Abgebrochen.") {
  // The specific exceptions are caught ahead of the general Exception handler, so they keep their
  // own outcome.
  try {
    fnWork();
    return Done({});
  } catch (const EAbort&) {
    return {false, Cp(pszAbortedUtf8), {}, 0, false, {}};
  } catch (const ERegionFieldMissing& e) {
    // The status line joins sWhat and the message with a space; the box gets them as two lines
    // split by "|".
    return {false, sWhat + " " + e.Message(), sWhat + "|" + e.Message(), MB_ICONEXCLAMATION, false,
            {}};
  } catch (const ERecordChanged& e) {
    // Same texts as any database failure, but the caller is also told to offer re-reading the
    // regions.
    TRegionenOutcome outcome = Failed(GDbFailure(sWhat, e));
    outcome.bOfferReload = true;
    return outcome;
  } catch (const Exception& e) {
    return Failed(GDbFailure(sWhat, e));
  }
}

}  // namespace

TRegionenModel::TRegionenModel() {
  m_qRegionen.EnableDelta();
  // Delta writes target PZBUNDES and find their row by BUNDESLAND, which is also the key of the
  // audit rows.
  m_qRegionen.SetDeltaTable("PZBUNDES");
  m_qRegionen.GetDeltaKeyFields().Add("BUNDESLAND");
  // Two windows on one region: the later save must not overwrite the earlier one unseen.
  m_qRegionen.SetDeltaCheckOldValues(true);
  m_qRegionen.SetDeltaLog(true);
  m_qRegionen.GetLogKeyFields().Add("BUNDESLAND");
  // A changed record with a mandatory field empty may not be left: a later save would write
  // it unseen. The save checks the record it is on itself.
  m_qRegionen.BeforeScroll = [this](TMemTable&) {
    // The exception thrown here aborts the scroll, so Locate or SetRecNo fails and Select or
    // MoveTo reports it through Attempt.
    if (RecordChanged()) CheckMandatory();
  };
  m_dsRegionen.SetDataSet(&m_qRegionen);
}

std::string TRegionenModel::FieldCaption(const std::string& sField) {
  if (sField == "BUNDESLAND") return GTranslate(Cp("Kürzel"));
  if (sField == "BEZ") return GTranslate(Cp("Bezeichnung"));
  if (sField == "KALENDER") return GTranslate(Cp("Kalender gewünscht"));
  return sField;
}

bool TRegionenModel::RecordChanged() const {
  // True while the record is in edit or insert, or after it was posted but not yet applied.
  return m_qRegionen.State() == dsEdit || m_qRegionen.State() == dsInsert ||
         m_qRegionen.UpdateStatus() != TUpdateStatus::Unmodified;
}

void TRegionenModel::CheckMandatory() {
  // Cleared first, so a passing check leaves no field from an earlier failure.
  m_sMissingField.clear();
  for (const char* pszField : MANDATORY_FIELDS) {
    // Trim makes a value of only blanks count as empty, like no value at all.
    if (!Trim(m_qRegionen.FieldByName(pszField).AsString()).empty()) continue;
    m_sMissingField = pszField;
    throw ERegionFieldMissing(Cp("Das Pflichtfeld „") + FieldCaption(pszField) +
                              Cp("“ ist leer (nur Leerzeichen zählen als leer). Bitte ausfüllen "
                                 "und erneut speichern."));
  }
}

TRegionenOutcome TRegionenModel::Load() {
  TRegionenOutcome outcome = Attempt(Cp("Die Regionen konnten nicht gelesen werden."),
                                     [this] { m_qRegionen.SqlOpen(REGIONEN_SQL, true); });
  // Runs even when reading failed, so the access text always reflects the current user.
  CheckAccess();
  // m_bLoaded is set only by the first successful load, so Reload and Discard never jump back to
  // the remembered region.
  if (outcome.bOk && !m_bLoaded) {
    m_bLoaded = true;
    // The window opens where the user left it; a region deleted meanwhile leaves the first.
    std::string sLast;
    const TRegionenOutcome read =
        Attempt(Cp("Die zuletzt gewählte Region ist nicht bekannt."), [&] {
          sLast = GConfigRead(REGIONEN_LAST_REGION, static_cast<int>(g_dCurrentBnr), true, 0);
        });
    // A failed or empty read of the setting is ignored, and the table stays on its first record.
    if (read.bOk && !sLast.empty()) Select(sLast);
  }
  return outcome;
}

TRegionenOutcome TRegionenModel::Reload() {
  // Taken before Load, because reopening the table leaves it on the first record.
  const std::string sCode = CurrentCode();
  TRegionenOutcome outcome = Load();
  // The region read before, unless another user renamed or deleted it.
  if (outcome.bOk && !sCode.empty()) Select(sCode);
  return outcome;
}

void TRegionenModel::CheckAccess() {
  m_eAccess = TRegionenAccess::NotLoggedIn;
  // With no user and rights checking on, the database is not asked at all.
  if (g_sCurrentUser.empty() && !g_bRightsOff) return;
  TRightsAnswer answer;
  try {
    answer =
        GCheckRightsFinding(g_sCurrentUser, g_sCurrentPassword, REGIONEN_RIGHTS_FUNCTION, true);
  } catch (const EAbort&) {
    // The query layer has shown why the rights could not be read: the window only shows.
    m_eAccess = TRegionenAccess::NoRight;
    return;
  }
  // The update bit decides first; a LoginFailed finding matters only when that bit is absent.
  if ((answer.iRights & RIGHT_UPDATE) != 0)
    m_eAccess = TRegionenAccess::Edit;
  else if (answer.eFinding == TRightsFinding::LoginFailed)
    m_eAccess = TRegionenAccess::LoginFailed;
  else
    m_eAccess = TRegionenAccess::NoRight;
}

std::string TRegionenModel::AccessText() const {
  switch (m_eAccess) {
    case TRegionenAccess::Edit:
      return Cp("Angemeldet als ") + g_sCurrentUser + Cp(": Änderungen erlaubt.");
    case TRegionenAccess::NotLoggedIn: return Cp("Nur Ansicht: nicht angemeldet.");
    case TRegionenAccess::LoginFailed:
      return Cp("Nur Ansicht: Anmeldung als ") + g_sCurrentUser +
             Cp(" fehlgeschlagen, das Passwort (oder der Benutzername) ist falsch. Zum Ändern "
                "bitte neu anmelden.");
    case TRegionenAccess::NoRight: break;
  }
  // NoRight breaks out of the switch and gets this text.
  return Cp("Nur Ansicht: ") + g_sCurrentUser + Cp(" darf Regionen nicht ändern.");
}

bool TRegionenModel::Select(const std::string& sCode, TRegionenOutcome* pOutcome) {
  // On an inactive table pOutcome is left untouched.
  if (!m_qRegionen.Active()) return false;
  bool bFound = false;
  const TRegionenOutcome outcome = Attempt(Cp("Die Region wurde nicht gewechselt."), [&] {
    bFound = m_qRegionen.Locate("BUNDESLAND", {TVariant(sCode)});
  });
  if (pOutcome) *pOutcome = outcome;
  return bFound;
}

bool TRegionenModel::MoveTo(int iRecNo, TRegionenOutcome* pOutcome) {
  if (!m_qRegionen.Active()) return false;
  const TRegionenOutcome outcome =
      Attempt(Cp("Die Region wurde nicht gewechselt."), [&] { m_qRegionen.SetRecNo(iRecNo); });
  if (pOutcome) *pOutcome = outcome;
  return outcome.bOk;
}

std::string TRegionenModel::CurrentCode() const {
  if (!m_qRegionen.Active() || m_qRegionen.IsEmpty()) return {};
  // OldValue gives the code as read, so a code typed but not saved is never used to search or
  // remember.
  return m_qRegionen.FieldByName("BUNDESLAND").OldValue().AsString();
}

std::string TRegionenModel::CurrentName() const {
  if (!m_qRegionen.Active() || m_qRegionen.IsEmpty()) return {};
  return m_qRegionen.FieldByName("BEZ").AsString();
}

bool TRegionenModel::HasPendingChanges() const {
  if (!m_qRegionen.Active()) return false;
  // A posted change or an insert counts even when the values match what was read.
  if (m_qRegionen.Modified() || m_qRegionen.State() == dsInsert) return true;
  if (m_qRegionen.State() != dsEdit) return false;
  for (int i = 0; i < m_qRegionen.FieldCount(); ++i) {
    const TField& field = m_qRegionen.Fields(i);
    // The null check separates a null field from an empty string, which compare equal as text.
    if (field.Value().AsString() != field.OldValue().AsString() ||
        field.IsNull() != field.OldValue().IsNull())
      return true;
  }
  return false;
}

TRegionenOutcome TRegionenModel::Save() {
  if (!MaySave()) return NoPermission();
  const std::string sWhat = Cp("Nicht gespeichert, die Änderungen bleiben offen.");
  m_sMissingField.clear();
  TRegionenOutcome outcome = Attempt(
      sWhat,
      [this] {
        // Posting first puts the open edit into the delta; when the mandatory check then throws,
        // ApplyDelta never runs and the posted edit stays pending.
        if (m_qRegionen.State() == dsEdit || m_qRegionen.State() == dsInsert) m_qRegionen.Post();
        if (RecordChanged()) CheckMandatory();
        // One unit of work: all edits with their audit rows, or nothing.
        m_qRegionen.ApplyDelta();
      },
      "Nicht gespeichert.");
  // Copied even on success, when it is empty.
  outcome.sField = m_sMissingField;
  if (outcome.bOk) outcome.sStatus = Cp("Gespeichert.");
  return outcome;
}

TRegionenOutcome TRegionenModel::Discard() {
  // Taken before Cancel and Load, which lose the position.
  const std::string sCode = CurrentCode();
  if (m_qRegionen.Active()) m_qRegionen.Cancel();
  TRegionenOutcome outcome = Load();
  // The Select result is ignored: a region gone meanwhile leaves the table on its first record.
  if (!sCode.empty()) Select(sCode);
  if (outcome.bOk) outcome.sStatus = Cp("Änderungen verworfen.");
  return outcome;
}

TRegionenOutcome TRegionenModel::CheckHolidays() {
  if (!MaySave()) return NoPermission();
  if (HasPendingChanges())
    return {false,
            {},
            Cp("Bitte speichern oder verwerfen Sie zuerst Ihre Änderungen."),
            MB_ICONINFORMATION,
            false,
            {}};
  // A control's Escape gave its text back but left the record in edit: nothing to keep.
  if (m_qRegionen.Active() && m_qRegionen.State() == dsEdit) m_qRegionen.Cancel();
  int iWritten = 0;
  int iUnwritten = 0;
  std::string sError;
  // What this check stored itself: other programs may fill the calendar at the same time.
  TRegionenOutcome outcome = Attempt(Cp("Der Feiertagskalender wurde nicht geprüft."), [&] {
    // The return value counts holidays that could not be stored; the number stored comes back
    // through iWritten.
    iUnwritten = SysFeiertageCheck(true, &iWritten, &sError);
  });
  if (!outcome.bOk) return outcome;
  // Even after a check that raised nothing, any unstored holiday turns the step into a failure.
  if (iUnwritten > 0)
    return Failed(GDbFailure(Cp("Feiertagskalender unvollständig: ") + IntToStr(iUnwritten) +
                                 Cp(" Feiertage konnten nicht gespeichert werden."),
                             Cp("Bitte prüfen, ob die Datenbank beschreibbar ist und ihr "
                                "Datenträger Platz hat, dann „Feiertage prüfen und erzeugen“ "
                                "wiederholen; die fehlenden Jahre werden dabei ergänzt."),
                             sError),
                  MB_ICONEXCLAMATION);
  // For the current year Y, the status names the range Y-1 bis Y+1, matching the three years
  // checked.
  const int iYear = YearOf(Date());
  return Done(Cp("Feiertagskalender geprüft (") + IntToStr(iYear - 1) + " bis " +
              IntToStr(iYear + 1) + "): " + IntToStr(iWritten) + Cp(" Einträge erzeugt."));
}

TStoredHolidays TRegionenModel::StoredHolidays(int iYear, TRegionenOutcome* pOutcome) {
  TStoredHolidays holidays;
  const std::string sCode = CurrentCode();
  if (sCode.empty()) return holidays;
  const TRegionenOutcome outcome =
      Attempt(Cp("Die gespeicherten Feiertage konnten nicht gelesen werden."), [&] {
        CSharedTableGuard close(m_qFeiertage);
        GSqlOpen(&m_qFeiertage, GStoredHolidaysSql(sCode, iYear), true);
        for (m_qFeiertage.First(); !m_qFeiertage.Eof(); m_qFeiertage.Next()) {
          int iY, iM, iD;
          DecodeDate(m_qFeiertage.FieldByName("DATUM").AsDateTime(), iY, iM, iD);
          // Key example: 3 October gives 10 * 100 + 3 = 1003. Keys never collide across days, but
          // a second row on the same day replaces the first.
          holidays[iM * 100 + iD] = {m_qFeiertage.FieldByName("TAGESART").AsString(),
                                     m_qFeiertage.FieldByName("BEZ").AsString()};
        }
      });
  // Drops what was filled before the failure, so a failure always gives an empty map.
  if (!outcome.bOk) holidays.clear();
  if (pOutcome) *pOutcome = outcome;
  return holidays;
}

void TRegionenModel::RememberRegion() {
  const std::string sCode = CurrentCode();
  if (sCode.empty()) return;
  // Stored per user number; any error from GConfigWrite reaches the caller unchanged.
  GConfigWrite(REGIONEN_LAST_REGION, sCode, static_cast<int>(g_dCurrentBnr), nullptr, "",
               GConfigFirstDate());
}
