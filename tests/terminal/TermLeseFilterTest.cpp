// The terminal read filter loaded from PZTERMLESEFILTER and PZTERMKABALF.

#include "db/DataModules.h"
#include "platform/errors/Errors.h"
#include "terminal/TermLeseFilter.h"
#include "tests/config/ConfigTestSupport.h"

namespace {

class CTermLeseFilterTest : public CConfigDbTest {
protected:
  // Inserts one PZTERMLESEFILTER row whose other columns get distinct fixed values (AUSWL 2 up to
  // LESEOFFSETIN 9, SYSNR "S" plus iNr), so each loaded field can be matched to its column;
  // Filter(5, "1") gives SYSNR "S5".
  void Filter(int iNr, const char* pszKabalfDef, int iAuswS = 0) {
    Exec(
        "insert into PZTERMLESEFILTER(NR, AUSWS, AUSWL, VERSS, VERSL, SYSS, SYSL, SYSNR, "
        "KABALFDEF, SAV, PRIMIONNOFILTER, DINS, LESEOFFSET, LESEOFFSETIN) values(" +
        std::to_string(iNr) + ", " + std::to_string(iAuswS) + ", 2, 3, 4, 5, 6, 'S" +
        std::to_string(iNr) + "', '" + pszKabalfDef + "', '1', '0', 7, 8, 9)");
  }
  // Numbers the PZTERMKABALF rows of filter iFilter from 1, with AUSWL ten times that number: for
  // {0, 5, 3} the third row has AUSWL 30.
  void SubEntries(int iFilter, std::initializer_list<int> aAuswS) {
    int iNr = 1;
    for (int iAuswS : aAuswS) {
      Exec("insert into PZTERMKABALF(LNR, NR, AUSWS, AUSWL, KENN, WAND) values(" +
           std::to_string(iFilter) + ", " + std::to_string(iNr) + ", " + std::to_string(iAuswS) +
           ", " + std::to_string(iNr * 10) + ", 1, 2)");
      ++iNr;
    }
  }
};

TEST_F(CTermLeseFilterTest, EmptyTableLeavesEverySlotAtZero) {
  const CTermLeseFilter filter(true);
  EXPECT_TRUE(filter.m_bLoad);
  for (int n = 0; n < TERMLESEFILTER_COUNT; ++n) {
    EXPECT_EQ(filter.m_aAuswL[n], 0);
    EXPECT_EQ(filter.m_aSysNr[n], "");
    EXPECT_FALSE(filter.m_aSav[n]);
    EXPECT_EQ(filter.m_aKabaAlfCount[n], 0);
  }
}

TEST_F(CTermLeseFilterTest, LoadsFiltersAndSubEntries) {
  // NR -1 and 100 carry AUSWS 11 and 100; the checks on slots 0 and 99 find the values of NR 0 and
  // 99 instead.
  Filter(-1, "0", 11);
  Filter(0, "0", 1);
  Filter(5, "1");
  SubEntries(5, {0, 5, 3});
  Filter(7, "1");
  SubEntries(7, {7, 0, 3});
  Filter(8, "0");
  SubEntries(8, {4});  // without KABALFDEF "1" the sub-entries are not read
  Filter(9, "1");
  SubEntries(9, {9, 8, 7, 6, 5, 4, 3, 2, 1, 11, 0});  // one more than there is room for
  Filter(99, "0", 99);
  Filter(100, "0", 100);

  const CTermLeseFilter filter(true);
  EXPECT_EQ(filter.m_aAuswS[0], 1);
  EXPECT_EQ(filter.m_aAuswS[99], 99);
  EXPECT_EQ(filter.m_aAuswL[5], 2);
  EXPECT_EQ(filter.m_aVersS[5], 3);
  EXPECT_EQ(filter.m_aVersL[5], 4);
  EXPECT_EQ(filter.m_aSysS[5], 5);
  EXPECT_EQ(filter.m_aSysL[5], 6);
  EXPECT_EQ(filter.m_aSysNr[5], "S5");
  EXPECT_TRUE(filter.m_aKabaAlfDef[5]);
  EXPECT_TRUE(filter.m_aSav[5]);
  EXPECT_FALSE(filter.m_aPrimionNoFilter[5]);
  EXPECT_EQ(filter.m_aDinS[5], 7);
  EXPECT_EQ(filter.m_aLeseOffset[5], 8);
  EXPECT_EQ(filter.m_aLeseOffsetIn[5], 9);

  EXPECT_EQ(filter.m_aKabaAlfCount[5], 3);
  EXPECT_EQ(filter.m_aKabaAlfMinAuswS[5], 0);  // the first row counts even when 0
  EXPECT_EQ(filter.m_aKabaAlfAuswS[5][1], 5);
  EXPECT_EQ(filter.m_aKabaAlfAuswL[5][2], 30);
  EXPECT_EQ(filter.m_aKabaAlfKenn[5][0], 1);
  EXPECT_EQ(filter.m_aKabaAlfWand[5][0], 2);
  // AUSWS 7, 0, 3 give a minimum of 3, so a 0 after the first row is left out.
  EXPECT_EQ(filter.m_aKabaAlfMinAuswS[7], 3);
  EXPECT_EQ(filter.m_aKabaAlfCount[8], 0);
  EXPECT_EQ(filter.m_aKabaAlfMinAuswS[8], 0);
  EXPECT_EQ(filter.m_aKabaAlfCount[9], TERMKABALF_MAX);
  EXPECT_EQ(filter.m_aKabaAlfAuswS[9][9], 11);
  // The minimum of 1 skips the eleventh row's 0, which was never stored.
  EXPECT_EQ(filter.m_aKabaAlfMinAuswS[9], 1);
  EXPECT_EQ(filter.m_aKabaAlfCount[10], 0);  // the eleventh row reaches no other filter
  EXPECT_EQ(filter.m_aAuswS[10], 0);
  // Both queries are closed again after loading.
  EXPECT_FALSE(SysTermUtilsDS->m_qPztermlesefilter.Active());
  EXPECT_FALSE(SysTermUtilsDS->m_qDiverse2.Active());
  EXPECT_TRUE(m_Shown.aShown.empty()) << MessageList();
}

TEST_F(CTermLeseFilterTest, WithoutLoadNoQueryRuns) {
  Filter(1, "0", 5);
  Exec("drop table PZTERMLESEFILTER");  // a query would fail and be shown
  const CTermLeseFilter filter(false);
  EXPECT_FALSE(filter.m_bLoad);
  // NR 1 has AUSWS 5 in the table, yet slot 1 stays 0 and nothing is shown, so no query ran
  // against the dropped table.
  EXPECT_EQ(filter.m_aAuswS[1], 0);
  EXPECT_TRUE(m_Shown.aShown.empty()) << MessageList();
}

TEST_F(CTermLeseFilterTest, DatabaseErrorIsShownAndEndsTheLoading) {
  Exec("drop table PZTERMKABALF");
  Filter(2, "1");
  // The failing sub-entry query is shown once and aborts the construction with EAbort; the filter
  // query is closed all the same.
  EXPECT_THROW(CTermLeseFilter(true), EAbort);
  EXPECT_EQ(Messages("select * from PZTERMKABALF where"), 1) << MessageList();
  EXPECT_FALSE(SysTermUtilsDS->m_qPztermlesefilter.Active());
}

}  // namespace
