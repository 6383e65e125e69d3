#pragma once
// The regions' maintenance (PZBUNDES) without a display: reading the regions, deciding from the
// user's rights whether they may be changed, the stored holidays of the selected region and a
// year, saving the edits with their GLLOG audit rows in one unit of work, the holiday check,
// and the region the user had selected last. A window maps this state to widgets and hands
// each outcome to the user as it is; it decides nothing itself.
//
// Needs the data modules and a connected database (db/DataModules.h, db/DbConnect.h); the
// user is g_sCurrentUser with g_sCurrentPassword, rights on REGIONEN_RIGHTS_FUNCTION
// (forms/Rights.h). No call raises: every failure comes back as a TRegionenOutcome whose
// texts say in German what failed and what to do, with the database's own text as the
// detail (forms/DbFailure.h). Texts are Windows-1252. Main thread only.

#include <map>
#include <string>

#include "db/QRNkbmMemTable.h"
#include "platform/dataset/DataLink.h"

// The program function whose update right allows saving.
inline constexpr const char* REGIONEN_RIGHTS_FUNCTION = "CONFIG";
// The CONFIG name (per user) of the region selected when the window closed.
inline constexpr const char* REGIONEN_LAST_REGION = "REGIONEN_LETZTE_REGION";

// What the user may do, and why not.
enum class TRegionenAccess { Edit, NotLoggedIn, LoginFailed, NoRight };

// The result of one step, as the user is to be told.
struct TRegionenOutcome {
  bool bOk = true;
  std::string sStatus;  // for the status line; empty: leave it as it is
  std::string sBox;     // for a message box ("|" between lines); empty: none
  int iBoxIcon = 0;     // the box's MB_ flags
  // Another user changed or deleted the record: reading the regions again (dropping the
  // edits) is the way out, and the user is to be asked.
  bool bOfferReload = false;
  std::string sField;  // the field the failure is about (a mandatory one left empty)
};

// One stored holiday of the calendar.
struct TStoredHoliday {
  std::string sDayType;  // F001, F002, F003
  std::string sName;
};
// A region-year's stored holidays, keyed by month * 100 + day.
using TStoredHolidays = std::map<int, TStoredHoliday>;

class TRegionenModel {
public:
  TRegionenModel();
  TRegionenModel(const TRegionenModel&) = delete;
  TRegionenModel& operator=(const TRegionenModel&) = delete;

  // Reads the regions afresh (pending edits are dropped) and checks the user's rights. The
  // first load moves to the region the user selected last, when it is still there.
  TRegionenOutcome Load();
  // Load, then back to the region that was current, unless it is gone.
  TRegionenOutcome Reload();

  TRegionenAccess Access() const { return m_eAccess; }
  bool MaySave() const { return m_eAccess == TRegionenAccess::Edit; }
  // One line on who is logged in and what that allows.
  std::string AccessText() const;

  // The table the controls edit (fields BUNDESLAND, BEZ, KALENDER) and its source.
  TQRNkbmMemTable& Regions() { return m_qRegionen; }
  TDataSource& Source() { return m_dsRegionen; }
  // Moves to the region sCode; false when there is none or the current record cannot be left
  // (a change with a mandatory field empty; pOutcome, when given, then says why).
  bool Select(const std::string& sCode, TRegionenOutcome* pOutcome = nullptr);
  // Moves to the iRecNo-th region (1-based); false when the current edit cannot be left.
  bool MoveTo(int iRecNo, TRegionenOutcome* pOutcome = nullptr);
  // The current region's stored code and name (empty without one).
  std::string CurrentCode() const;
  std::string CurrentName() const;

  // A record posted or deleted and not saved, or a field of the record in edit that differs
  // from what was read. A record merely put into edit (a control's Escape gave its text
  // back) is no change.
  bool HasPendingChanges() const;
  // Refused without the right, and before the database when a mandatory field (code, name,
  // calendar wanted) of the current record is empty or only blanks (a changed record with one
  // cannot be left, so no other can hold one). Otherwise every edit with its audit rows in one
  // unit of work. On failure nothing is written and the edits stay pending (posted).
  TRegionenOutcome Save();
  // Drops the edits, reads the regions again and stays on the region (as it was stored).
  TRegionenOutcome Discard();
  // The holiday check of the previous, current and next year for every region that wants a
  // calendar, missing years generated. Refused without the right and while HasPendingChanges
  // (the check reads the regions from the database, not from here); a record merely in edit
  // is cancelled first. The status counts what this check stored itself.
  TRegionenOutcome CheckHolidays();
  // The current region's stored holidays of iYear; on failure none, and pOutcome (when
  // given) says why.
  TStoredHolidays StoredHolidays(int iYear, TRegionenOutcome* pOutcome = nullptr);

  // Stores the current region as the user's last (CONFIG REGIONEN_LAST_REGION); nothing when
  // there is none. Raises what the configuration table raises.
  void RememberRegion();

  // The name of a field as the user knows it from the window: its label's text, in the site's
  // own wording when the label was renamed.
  static std::string FieldCaption(const std::string& sField);

private:
  void CheckAccess();
  // The current record is in edit or holds changes not saved.
  bool RecordChanged() const;
  // Raises EDatasetError naming the first mandatory field of the current record that is
  // empty or only blanks.
  void CheckMandatory();

  TQRNkbmMemTable m_qRegionen;
  TkbmMemTable m_qFeiertage;
  TDataSource m_dsRegionen;
  TRegionenAccess m_eAccess = TRegionenAccess::NotLoggedIn;
  std::string m_sMissingField;  // of the last CheckMandatory that failed
  bool m_bLoaded = false;
};
