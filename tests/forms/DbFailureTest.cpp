// How a window words a failure of the database: the German sentence first, with the advice
// that fits the kind of failure, the driver's text only as the detail.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/DeltaHandler.h"
#include "db/SqlLayer.h"
#include "forms/DbFailure.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

// Each case runs one kind of exception through GDbFailure with the same lead sentence. The advice
// is chosen by the kind of failure, so the plain EDatabaseError and the query layer's Exception
// expect the same advice. The driver's text must then appear in the detail after a prefix that
// depends on the kind: "Meldung der Datenbank: " for database errors, only "Meldung: " for an
// EConvertError.
TEST(CDbFailureTest, LeadsWithTheGermanSentenceAndKeepsTheDriverTextAsDetail) {
  struct TCase {
    const char* pszKind;
    std::shared_ptr<Exception> pError;
    const char* pszAdviceUtf8;
    const char* pszDetail;
  };
  const TCase aCases[] = {
      {"changed by another user", std::make_shared<ERecordChanged>(RECORD_CHANGED_TEXT),
       "Ein anderer Benutzer hat den Datensatz inzwischen geändert oder gelöscht. Bitte die "
       "Daten neu laden und die Änderung dann wiederholen.",
       "Meldung der Datenbank: "},
      {"lock held by another program", std::make_shared<ESqlLockConflict>("database is locked", 5),
       "Ein anderes Programm hält die Datenbank gerade gesperrt. Bitte in einem Moment erneut "
       "versuchen.",
       "Meldung der Datenbank: database is locked"},
      {"any other database error",
       std::make_shared<EDatabaseError>("attempt to write a readonly database", 8),
       "Bitte prüfen, ob die Datenbank erreichbar und beschreibbar ist (Verbindung, Rechte, "
       "Platz auf dem Datenträger), und es dann erneut versuchen.",
       "Meldung der Datenbank: attempt to write a readonly database"},
      {"the query layer's error",
       std::make_shared<Exception>("Exception EDatabaseError, disk I/O error, in GSqlExec"),
       "Bitte prüfen, ob die Datenbank erreichbar und beschreibbar ist (Verbindung, Rechte, "
       "Platz auf dem Datenträger), und es dann erneut versuchen.",
       "Meldung der Datenbank: Exception EDatabaseError, disk I/O error"},
      {"data that does not fit", std::make_shared<EConvertError>("'x' is not a valid date"),
       "Bitte die Eingaben prüfen und es erneut versuchen.", "Meldung: 'x' is not a valid date"},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszKind);
    const TDbFailure failure = GDbFailure("Nicht gespeichert.", *c.pError);
    // The advice is written in UTF-8 here and converted with Cp1252 before comparing, so sText is
    // expected in that encoding. It is joined to the lead sentence by exactly one space.
    EXPECT_EQ(failure.sText, "Nicht gespeichert. " + Cp1252(c.pszAdviceUtf8));
    // rfind with start position 0 can only match at index 0, so this is a starts-with check. The
    // detail may run on past pszDetail, as in the query layer's case, whose expected prefix stops
    // before ", in GSqlExec".
    EXPECT_EQ(failure.sDetail.rfind(c.pszDetail, 0), 0u) << failure.sDetail;
    // Together with the prefix check this requires the whole exception message to appear in the
    // detail, not just the part listed in the table.
    EXPECT_NE(failure.sDetail.find(c.pError->Message()), std::string::npos);
    // Line() joins text and detail with a space, BoxText() with "|", presumably for the message
    // box to split them.
    EXPECT_EQ(failure.Line(), failure.sText + " " + failure.sDetail);
    EXPECT_EQ(failure.BoxText(), failure.sText + "|" + failure.sDetail);
  }
}

// This overload takes the advice and the driver text directly. An empty driver text gives an empty
// detail, and then Line() and BoxText() are the bare text with no trailing separator. The last
// check shows a non-empty driver text still gets the "Meldung der Datenbank: " prefix.
TEST(CDbFailureTest, WithoutADriverTextThereIsNoDetail) {
  const TDbFailure failure = GDbFailure("Nicht gelesen.", "Bitte erneut versuchen.", "");
  EXPECT_EQ(failure.sText, "Nicht gelesen. Bitte erneut versuchen.");
  EXPECT_EQ(failure.sDetail, "");
  EXPECT_EQ(failure.Line(), failure.sText);
  EXPECT_EQ(failure.BoxText(), failure.sText);
  EXPECT_EQ(GDbFailure("Nicht gelesen.", "Bitte erneut versuchen.", "disk I/O error").BoxText(),
            "Nicht gelesen. Bitte erneut versuchen.|Meldung der Datenbank: disk I/O error");
}

}  // namespace
