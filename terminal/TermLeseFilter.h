#pragma once
// The terminal read filter: the in-memory copy of the read filters of PZTERMLESEFILTER (filter
// numbers 0 to 99: where badge number, version and system code stand in a badge reading, and
// per-filter options) and of the up to ten sub-entries per filter in PZTERMKABALF. Filled once
// from the database when constructed with bLoad, read-only afterwards; the terminal
// communication of the product reads the arrays directly.
//
// Loading uses the memory tables m_qPztermlesefilter and m_qDiverse2 of SysTermUtilsDS, which
// must exist when bLoad is true. Database errors are handled by the query layer (shown, then
// EAbort ends the construction). Filled on the main thread during start-up; afterwards any
// thread may read.

#include <array>
#include <memory>
#include <string>

inline constexpr int TERMLESEFILTER_COUNT = 100;  // filter numbers 0 ... 99
inline constexpr int TERMKABALF_MAX = 10;         // sub-entries kept per filter

class CTermLeseFilter {
public:
  template <typename T>
  using TPerFilter = std::array<T, TERMLESEFILTER_COUNT>;
  using TPerSubEntry = TPerFilter<std::array<int, TERMKABALF_MAX>>;

  // Stores bLoad; when it is true, loads both tables.
  explicit CTermLeseFilter(bool bLoad);

  bool m_bLoad;
  TPerFilter<int> m_aAuswS{};          // badge number: start
  TPerFilter<int> m_aAuswL{};          // badge number: length
  TPerFilter<int> m_aVersS{};          // version: start
  TPerFilter<int> m_aVersL{};          // version: length
  TPerFilter<int> m_aSysS{};           // system code: start
  TPerFilter<int> m_aSysL{};           // system code: length
  TPerFilter<std::string> m_aSysNr{};  // system number
  TPerFilter<bool> m_aKabaAlfDef{};    // the filter has sub-entries in PZTERMKABALF
  TPerFilter<bool> m_aSav{};
  TPerFilter<bool> m_aPrimionNoFilter{};
  TPerFilter<int> m_aDinS{};
  TPerFilter<int> m_aLeseOffset{};       // read offset, outgoing
  TPerFilter<int> m_aLeseOffsetIn{};     // read offset, incoming
  TPerFilter<int> m_aKabaAlfCount{};     // sub-entries loaded
  TPerFilter<int> m_aKabaAlfMinAuswS{};  // smallest sub-entry start, 0 when none
  TPerSubEntry m_aKabaAlfAuswS{};
  TPerSubEntry m_aKabaAlfAuswL{};
  TPerSubEntry m_aKabaAlfKenn{};
  TPerSubEntry m_aKabaAlfWand{};

private:
  void Load();
  void LoadSubEntries(int iFilter);
};

// The process-wide filter, created by GReadSystemConfig (config/SystemConfig.h) and kept until
// the process ends; empty (null) before.
extern std::unique_ptr<CTermLeseFilter> g_pTermLeseFilter;
