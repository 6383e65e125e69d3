// Loading the terminal read filter from PZTERMLESEFILTER and PZTERMKABALF.

#include "terminal/TermLeseFilter.h"

#include "db/DataModules.h"
#include "db/QRNkbmMemTable.h"
#include "db/SharedTable.h"
#include "db/SqlLayer.h"
#include "db/SqlLiterals.h"
#include "platform/errors/Errors.h"

std::unique_ptr<CTermLeseFilter> g_pTermLeseFilter;

namespace {

bool FlagOf(const TMemTable& table, const char* pszField) {
  return table.FieldByName(pszField).AsString() == "1";
}

int IntOf(const TMemTable& table, const char* pszField) {
  return table.FieldByName(pszField).AsInteger();
}

}  // namespace

CTermLeseFilter::CTermLeseFilter(bool bLoad) : m_bLoad(bLoad) {
  if (m_bLoad) Load();
}

void CTermLeseFilter::Load() {
  if (!SysTermUtilsDS) {
    throw EInvalidOperation("SysTermUtilsDS fehlt: die Datenmodule sind nicht erzeugt");
  }
  TQRNkbmMemTable& q = SysTermUtilsDS->m_qPztermlesefilter;
  GWithSharedTable(q, "select * from PZTERMLESEFILTER order by NR", false, false, [&] {
    for (q.First(); !q.Eof(); q.Next()) {
      const int n = IntOf(q, "NR");
      if (n < 0 || n >= TERMLESEFILTER_COUNT) continue;
      m_aAuswS[n] = IntOf(q, "AUSWS");
      m_aAuswL[n] = IntOf(q, "AUSWL");
      m_aVersS[n] = IntOf(q, "VERSS");
      m_aVersL[n] = IntOf(q, "VERSL");
      m_aSysS[n] = IntOf(q, "SYSS");
      m_aSysL[n] = IntOf(q, "SYSL");
      m_aSysNr[n] = q.FieldByName("SYSNR").AsString();
      m_aKabaAlfDef[n] = FlagOf(q, "KABALFDEF");
      m_aSav[n] = FlagOf(q, "SAV");
      m_aPrimionNoFilter[n] = FlagOf(q, "PRIMIONNOFILTER");
      m_aDinS[n] = IntOf(q, "DINS");
      m_aLeseOffset[n] = IntOf(q, "LESEOFFSET");
      m_aLeseOffsetIn[n] = IntOf(q, "LESEOFFSETIN");
      m_aKabaAlfCount[n] = 0;
      if (m_aKabaAlfDef[n]) LoadSubEntries(n);
    }
  });
}

// A filter has room for TERMKABALF_MAX sub-entries; further rows of the same filter are left
// out (also from the smallest start), so they can never reach another filter's slots.
void CTermLeseFilter::LoadSubEntries(int n) {
  TQRNkbmMemTable& q = SysTermUtilsDS->m_qDiverse2;
  const std::string sSql =
      "select * from PZTERMKABALF where " + GSqlCondition("LNR", "=", n) + " order by NR";
  GWithSharedTable(q, sSql, false, false, [&] {
    int iCount = 0;
    int iMinAuswS = 0;
    for (q.First(); !q.Eof() && iCount < TERMKABALF_MAX; q.Next()) {
      const int iAuswS = IntOf(q, "AUSWS");
      m_aKabaAlfAuswS[n][iCount] = iAuswS;
      m_aKabaAlfAuswL[n][iCount] = IntOf(q, "AUSWL");
      m_aKabaAlfKenn[n][iCount] = IntOf(q, "KENN");
      m_aKabaAlfWand[n][iCount] = IntOf(q, "WAND");
      if (iCount == 0 || (iAuswS != 0 && iAuswS < iMinAuswS)) iMinAuswS = iAuswS;
      ++iCount;
    }
    m_aKabaAlfCount[n] = iCount;
    m_aKabaAlfMinAuswS[n] = iMinAuswS;
  });
}
