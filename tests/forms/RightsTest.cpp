// The user rights check against real GLBENUTZ and GLRECHT rows of an embedded database, with
// passwords stored as the product stores them (GEncodePassword).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Password.h"
#include "db/DataModules.h"
#include "db/SqlLiterals.h"
#include "forms/Rights.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"
#include "tests/support/RecordedMessages.h"

namespace {

const char* const TEST_PASSWORD_KEY = "0123456789ABCDEF";

class CRightsTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    ConnectEmbedded();
    g_sAdminName = "admin";
    g_sPasswordKey = TEST_PASSWORD_KEY;

    AddUser(1, Cp1252("Müller"), "geheim", 0, "1");
    AddUser(2, "O'Neil", "pw", 7, "0");
    AddUser(7, "Vorlage", "vorlage", 0, "1");
    AddUser(3, "Waise", "pw", 9, "0");
    AddUser(4, "admin", "root", 0, "0");
    AddRight(1, "KONTEN", "1", "1", "0");
    AddRight(1, "BUCHUNG", "0", "2", "0");
    AddRight(1, "ZEIT", "1", "0", "1");
    AddRight(7, "KONTEN", "1", "0", "0");
  }
  void AddUser(int iBnr, const std::string& sName, const std::string& sPassword, int iLink,
               const char* pszNoCoop) {
    OtherConnection()->Execute(
        "insert into GLBENUTZ(BNR, NAME, PASSWORT, LINK_RECHT, NOCOOP4AUGEN) values(" +
        IntToStr(iBnr) + ", " + GSqlTextLiteral(sName) + ", " +
        GSqlTextLiteral(GEncodePassword(sName, sPassword, TEST_PASSWORD_KEY)) + ", " +
        IntToStr(iLink) + ", '" + pszNoCoop + "')");
  }
  void AddRight(int iBnr, const char* pszProgram, const char* pszRead, const char* pszUpdate,
                const char* psz4Augen) {
    OtherConnection()->Execute(
        "insert into GLRECHT(BNR, PROGRAMM, GLREAD, GLUPDATE, GL4AUGEN) values(" + IntToStr(iBnr) +
        ", '" + pszProgram + "', '" + pszRead + "', '" + pszUpdate + "', '" + psz4Augen + "')");
  }

  CRecordedMessages m_Shown;
};

}  // namespace

TEST_F(CRightsTest, Statements) {
  EXPECT_EQ(
      GRightsUserSql("O'Neil", "ABC", false),
      "select BNR, LINK_RECHT, NOCOOP4AUGEN from GLBENUTZ where (NAME = 'O''Neil') and (PASSWORT = 'ABC') ");
  EXPECT_EQ(GRightsUserSql("O'Neil", "", true),
            "select BNR, LINK_RECHT, NOCOOP4AUGEN from GLBENUTZ where (NAME = 'O''Neil') ");
  EXPECT_EQ(GRightsLinkedUserSql(7), "select NOCOOP4AUGEN from GLBENUTZ where (BNR = '7.000000') ");
  EXPECT_EQ(GRightsSql(7, "KONTEN"),
            "select * from GLRECHT where (BNR = '7.000000') and (PROGRAMM = 'KONTEN') ");
}

TEST_F(CRightsTest, AnswersPerUserAndFunction) {
  struct TCase {
    std::string sUser, sPassword, sProgram;
    bool bQuiet, bNoPassword;
    int iRights;
    bool bMessage;
    int iNoCoop;  // expected g_bNoCoop4Augen afterwards; -1: not touched
  };
  const std::string sMueller = Cp1252("Müller");
  const TCase aCases[] = {
      {sMueller, "geheim", "KONTEN", false, false, 11, false, 1},
      {sMueller, "geheim", "BUCHUNG", false, false, 8, false, 1},
      {sMueller, "geheim", "ZEIT", false, false, RIGHT_READ | RIGHT_4AUGEN, false, 1},
      {sMueller, "falsch", "KONTEN", false, false, 0, false, -1},
      {"Unbekannt", "geheim", "KONTEN", false, false, 0, false, -1},
      {sMueller, "geheim", "NICHTS", false, false, 0, true, 1},
      {sMueller, "geheim", "NICHTS", true, false, 0, false, 1},
      {sMueller, "", "NICHTS", false, true, 0, false, 1},
      {sMueller, "falsch", "KONTEN", false, true, 11, false, 1},
      // The rights link: user 7's rights and user 7's four-eyes flag.
      {"O'Neil", "pw", "KONTEN", false, false, RIGHT_READ, false, 1},
      {"O'Neil", "pw", "BUCHUNG", false, false, 0, true, 1},
      {"Waise", "pw", "KONTEN", false, false, 0, false, -1},
      // The administrator's functions need no GLRECHT row, but name and password.
      {"admin", "root", "CONFIG", false, false, RIGHTS_ADMIN, false, 0},
      {"admin", "root", "BENUTZER", false, false, RIGHTS_ADMIN, false, 0},
      {"admin", "root", "TERMCONFIG", false, false, RIGHTS_ADMIN, false, 0},
      {"admin", "root", "config", false, false, 0, true, 0},
      {"admin", "falsch", "CONFIG", false, false, 0, false, -1},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.sUser + "/" + c.sPassword + "/" + c.sProgram);
    m_Shown.aShown.clear();
    g_bNoCoop4Augen = c.iNoCoop == 1 ? false : true;  // the check must overwrite it
    const bool bBefore = g_bNoCoop4Augen;
    EXPECT_EQ(GCheckRights(c.sUser, c.sPassword, c.sProgram, c.bQuiet, c.bNoPassword), c.iRights);
    if (c.bMessage) {
      ASSERT_EQ(m_Shown.Texts().size(), 1u);
      EXPECT_EQ(m_Shown.Texts()[0],
                Cp1252("Für diese Programmfunktion haben Sie keine Berechtigung!"));
    } else {
      EXPECT_TRUE(m_Shown.Texts().empty());
    }
    EXPECT_EQ(g_bNoCoop4Augen, c.iNoCoop < 0 ? bBefore : c.iNoCoop == 1);
    EXPECT_FALSE(QalmoDS->m_qBCheckPerm.Active());
  }
  EXPECT_TRUE(m_aMessages.empty());  // no database error on the way
}

// A window says why it only shows: a login that fails (wrong password, unknown name) is told
// apart from a known user without the right.
TEST_F(CRightsTest, TheFindingTellsAFailedLoginFromMissingRights) {
  struct TCase {
    std::string sUser, sPassword, sProgram;
    int iRights;
    TRightsFinding eFinding;
  };
  const std::string sMueller = Cp1252("Müller");
  const TCase aCases[] = {
      {sMueller, "geheim", "KONTEN", 11, TRightsFinding::Granted},
      {sMueller, "falsch", "KONTEN", 0, TRightsFinding::LoginFailed},
      {"Unbekannt", "geheim", "KONTEN", 0, TRightsFinding::LoginFailed},
      {sMueller, "geheim", "NICHTS", 0, TRightsFinding::NoRights},
      {"Waise", "pw", "KONTEN", 0, TRightsFinding::NoRights},  // its rights link points nowhere
      {"admin", "root", "CONFIG", RIGHTS_ADMIN, TRightsFinding::Granted},
      {"admin", "falsch", "CONFIG", 0, TRightsFinding::LoginFailed},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.sUser + "/" + c.sPassword + "/" + c.sProgram);
    const TRightsAnswer answer = GCheckRightsFinding(c.sUser, c.sPassword, c.sProgram, true);
    EXPECT_EQ(answer.iRights, c.iRights);
    EXPECT_EQ(answer.eFinding, c.eFinding);
    EXPECT_EQ(answer.iRights, GCheckRights(c.sUser, c.sPassword, c.sProgram, true));
  }
  g_sPasswordKey.clear();
  EXPECT_EQ(GCheckRightsFinding(sMueller, "geheim", "KONTEN", true).eFinding,
            TRightsFinding::LoginFailed);
  EXPECT_TRUE(m_Shown.Texts().empty());
}

TEST_F(CRightsTest, SwitchedOffAnswersWithoutQuery) {
  OtherConnection()->Execute("drop table GLRECHT; drop table GLBENUTZ");
  g_bRightsOff = true;
  EXPECT_EQ(GCheckRights("Unbekannt", "x", "KONTEN", false, false), 11);
  EXPECT_TRUE(m_aMessages.empty());
  EXPECT_TRUE(m_Shown.Texts().empty());
  // Switched on again, the missing table is a database error of the layer's kind.
  g_bRightsOff = false;
  EXPECT_THROW(GCheckRights("Unbekannt", "x", "KONTEN", true, false), EAbort);
  EXPECT_EQ(MessagesContaining("no such table: GLBENUTZ"), 1);
  EXPECT_FALSE(QalmoDS->m_qBCheckPerm.Active());
}

TEST_F(CRightsTest, WithoutUsableKeyNobodyIsKnown) {
  // Every password encodes to the same text without a 16-character key; a row holding that
  // text must not let any password in.
  OtherConnection()->Execute(
      "update GLBENUTZ set PASSWORT = 'Fehler bei GEncodePassword' where BNR = 1");
  g_sPasswordKey.clear();
  EXPECT_EQ(GCheckRights(Cp1252("Müller"), "irgendwas", "KONTEN", false, false), 0);
  EXPECT_TRUE(m_Shown.Texts().empty());
  // Without the password the user is still found.
  EXPECT_EQ(GCheckRights(Cp1252("Müller"), "", "KONTEN", false, true), 11);
}
