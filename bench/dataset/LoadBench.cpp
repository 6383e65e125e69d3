// Loading a memory table from a result held in memory: 100,000 rows x 10 columns (five
// integers, three short texts, a float, a date-time), against copying the same values into a
// vector. Reports the table's heap bytes per row next to the raw bytes of the values.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "platform/dataset/MemTable.h"
#include "platform/sqlclient/SqlClient.h"

namespace {

constexpr int ROWS = 100000;

class TMemoryResult : public ISqlResult {
public:
  TMemoryResult() {
    for (int c = 0; c < 10; ++c) {
      const TFieldType eType = c < 5 ? ftInteger : c < 8 ? ftString : c == 8 ? ftFloat : ftDateTime;
      m_aColumns.push_back(
          {"C" + std::to_string(c), eType, eType == ftString ? 20 : 0, 0, 0, false});
    }
    m_aValues.reserve(static_cast<size_t>(ROWS) * 10);
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < 5; ++c) m_aValues.emplace_back(r * 10 + c);
      for (int c = 0; c < 3; ++c) m_aValues.emplace_back("Name " + std::to_string(r * 3 + c));
      m_aValues.emplace_back(r * 0.25);
      m_aValues.push_back(TVariant::FromDateTime(45000 + r / 1000.0));
    }
  }
  void Rewind() { m_iRow = -1; }
  const std::vector<TSqlColumn>& Columns() const override { return m_aColumns; }
  bool Next() override { return ++m_iRow < ROWS; }
  const TVariant& Value(int iColumn) const override {
    return m_aValues[static_cast<size_t>(m_iRow) * 10 + static_cast<size_t>(iColumn)];
  }
  // What the values need without any container: 8 bytes a number, the texts' characters.
  size_t RawBytes() const {
    size_t n = 0;
    for (const TVariant& v : m_aValues)
      n += v.GetKind() == TVariant::Kind::String ? v.GetIf<std::string>()->size() : 8;
    return n;
  }

private:
  std::vector<TSqlColumn> m_aColumns;
  std::vector<TVariant> m_aValues;
  int m_iRow = -1;
};

TMemoryResult& Result() {
  static TMemoryResult s_Result;
  return s_Result;
}

void BM_CopyIntoVector(benchmark::State& state) {
  TMemoryResult& result = Result();
  for (auto _ : state) {
    result.Rewind();
    std::vector<TVariant> aCopy;
    aCopy.reserve(static_cast<size_t>(ROWS) * 10);
    while (result.Next())
      for (int c = 0; c < 10; ++c) aCopy.push_back(result.Value(c));
    benchmark::DoNotOptimize(aCopy.data());
  }
}
BENCHMARK(BM_CopyIntoVector)->Unit(benchmark::kMillisecond);

void BM_LoadFromResult(benchmark::State& state) {
  TMemoryResult& result = Result();
  double dBytesPerRow = 0;
  for (auto _ : state) {
    TMemTable table;
    result.Rewind();
    const size_t nBefore = mallinfo2().uordblks;
    table.LoadFromResult(result, TCopyMode::CreateStructure);
    dBytesPerRow = double(mallinfo2().uordblks - nBefore) / ROWS;
    benchmark::DoNotOptimize(table.RecordCount());
  }
  state.counters["heap_bytes_per_row"] = dBytesPerRow;
  state.counters["raw_bytes_per_row"] = double(result.RawBytes()) / ROWS;
}
BENCHMARK(BM_LoadFromResult)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
