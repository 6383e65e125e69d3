/*
 * Turns a failed database step into a German advice sentence plus an optional detail line. The
 * advice is chosen by the exception's dynamic type, in this order: a record changed by another
 * user, a lock conflict, a data error, and otherwise general database advice.
 */
#include "forms/DbFailure.h"

#include "db/DeltaHandler.h"
#include "db/SqlLayer.h"
#include "platform/text/Text.h"

namespace {

// The advice for a failure of the database that says nothing more specific.
const char* const DATABASE_ADVICE =
    "Bitte prüfen, ob die Datenbank erreichbar und beschreibbar ist (Verbindung, Rechte, "
    "Platz auf dem Datenträger), und es dann erneut versuchen.";

// Data that does not fit its field, or a table used wrongly: the input, not the database.
bool IsDataError(const Exception& e) {
  // Conversion and dataset errors count as faults of the input data, not of the database. This
  // choice selects both the advice and the label of the detail.
  return dynamic_cast<const EConvertError*>(&e) != nullptr ||
         dynamic_cast<const EDatasetError*>(&e) != nullptr;
}

std::string Advice(const Exception& e) {
  // Checked before IsDataError, so a type matching both would get the record-changed advice.
  if (dynamic_cast<const ERecordChanged*>(&e))
    return Cp1252(
        "Ein anderer Benutzer hat den Datensatz inzwischen geändert oder gelöscht. Bitte die "
        "Daten neu laden und die Änderung dann wiederholen.");
  if (dynamic_cast<const ESqlLockConflict*>(&e))
    return Cp1252(
        "Ein anderes Programm hält die Datenbank gerade gesperrt. Bitte in einem Moment erneut "
        "versuchen.");
  if (IsDataError(e)) return Cp1252("Bitte die Eingaben prüfen und es erneut versuchen.");
  return Cp1252(DATABASE_ADVICE);
}

}  // namespace

// With text "Nicht gespeichert." and detail "Meldung: X", the result is "Nicht gespeichert.
// Meldung: X". With no detail, the text is returned alone.
std::string TDbFailure::Line() const { return sDetail.empty() ? sText : sText + " " + sDetail; }

// The same pair, joined by "|" instead of a space.
std::string TDbFailure::BoxText() const { return sDetail.empty() ? sText : sText + "|" + sDetail; }

TDbFailure GDbFailure(const std::string& sWhat, const Exception& e) {
  TDbFailure failure{sWhat + " " + Advice(e), {}};
  // An exception with an empty message leaves the detail empty, so Line and BoxText return the
  // text alone.
  if (!e.Message().empty())
    failure.sDetail = (IsDataError(e) ? "Meldung: " : "Meldung der Datenbank: ") + e.Message();
  return failure;
}

TDbFailure GDbFailure(const std::string& sWhat, const std::string& sAdvice,
                      const std::string& sDriverText) {
  TDbFailure failure{sWhat + " " + sAdvice, {}};
  if (!sDriverText.empty()) failure.sDetail = "Meldung der Datenbank: " + sDriverText;
  return failure;
}
