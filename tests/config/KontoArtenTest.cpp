// Account numbers by account type code and by vacation kind.

#include "config/KontoArten.h"
#include "platform/errors/Errors.h"
#include "tests/config/ConfigTestSupport.h"

namespace {

class CKontoArtenTest : public CConfigDbTest {
protected:
  void Konto(int iKtoNr, const char* pszArt, const char* pszUrlbArt = "null") {
    Exec("insert into PZKONTO(KTONR, PZKTOART, URLBART) values(" + std::to_string(iKtoNr) + ", '" +
         pszArt + "', " + pszUrlbArt + ")");
  }
  // Every code but KAPP, numbered from 100.
  void AllButKapp() {
    int iKtoNr = 100;
    for (const char* pszArt :
         {"PAUS", "PAUK", "ARBZ", "GLZP", "GLZM", "FZUU", "SOLL", "MEMI", "MEOH", "FEIE",
          "FZAV", "STAB", "ANFT", "KMKT", "DGNG", "TEMP", "ARBT", "FZTT", "FUGT", "FSGT"}) {
      Konto(iKtoNr++, pszArt);
    }
  }
};

TEST_F(CKontoArtenTest, ResolvesEveryCodeAndReportsTheMissingOnes) {
  AllButKapp();
  Konto(0, "URLB", "0");  // KTONR 0 counts as missing for the message, and is kept
  Konto(12, "SOUR", "1");
  Konto(150, "ARBZ");  // a second ARBZ: the first row the database returns wins
  GReadKontoArten();

  const TKontoArten& k = g_KontoArten;
  EXPECT_EQ(k.KAPP, -1);
  EXPECT_EQ(k.PAUS, 100);
  EXPECT_EQ(k.ARBZ, 102);
  EXPECT_EQ(k.FZAV, 110);
  EXPECT_EQ(k.URLAUB, 0);
  EXPECT_EQ(k.SONDERURLAUB, 12);
  EXPECT_EQ(k.STAB, 111);
  EXPECT_EQ(k.FZTT, 117);
  EXPECT_EQ(Messages("Konto mit der Kontoart KAPP muss definiert werden!"), 1) << MessageList();
  EXPECT_EQ(Messages("Es wurde kein Urlaubskonto gefunden."), 1);
  EXPECT_EQ(Messages("Es wurde kein Sonderurlaubskonto gefunden."), 0);
  EXPECT_EQ(m_Shown.aShown.size(), 2u) << MessageList();

  GReadKontoArten();  // as the console does: every message once more
  EXPECT_EQ(Messages("Konto mit der Kontoart KAPP muss definiert werden!"), 2);
}

TEST_F(CKontoArtenTest, DatabaseWithoutVacationKindUsesTheCodes) {
  Exec("drop table PZKONTO");
  Exec("create table PZKONTO (KTONR integer not null primary key, PZKTOART varchar(4))");
  Exec("insert into PZKONTO(KTONR, PZKTOART) values(7, 'FUGT')");
  EXPECT_EQ(GGetKontoByArt("FUGT"), 7);
  EXPECT_THROW(GGetKontoByUrlbArt(0), Exception);
  m_Shown.aShown.clear();
  GReadKontoArten();
  EXPECT_EQ(g_KontoArten.URLAUB, 7);
  EXPECT_EQ(g_KontoArten.SONDERURLAUB, -1);
  EXPECT_EQ(Messages("Konto mit der Kontoart FSGT muss definiert werden!"), 1) << MessageList();
  EXPECT_EQ(Messages("Urlaubskonto gefunden"), 0);
}

TEST_F(CKontoArtenTest, FailingQueryIsShownAndEndsTheResolution) {
  Exec("drop table PZKONTO");
  EXPECT_THROW(GReadKontoArten(), EAbort);
  EXPECT_EQ(
      Messages("in GSqlOpen, Sql-String: select KTONR from PZKONTO where (PZKTOART = 'KAPP') "), 1)
      << MessageList();
  EXPECT_EQ(g_KontoArten.PAUS, 0);
}

}  // namespace
