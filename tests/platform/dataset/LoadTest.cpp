// Loading query results: both copy modes, conversions, failures, and every kind of value
// surviving the compact record form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeResult.h"
#include "platform/dataset/MemTable.h"
#include "platform/errors/Errors.h"

namespace {

// Each test starts from an empty table with no fields and loads its own fake result.
class CLoadingTest : public ::testing::Test {
protected:
  TMemTable m_Table;
};

TEST_F(CLoadingTest, CreateStructureMakesFieldsFromTheColumns) {
  // Three columns carry the names NR, nr and NR, and one column has an empty name. The expected
  // names show how CreateStructure makes them unique: the case-insensitive duplicates get _1 and
  // then _2 in order of appearance, keeping their own case, and the nameless fourth column becomes
  // COLUMN4 after its 1-based position.
  TFakeResult result(
      {{"NR", ftInteger, 0, 0, 0, true},
       {"BETRAG", ftBCD, 0, 12, 2, false},
       {"nr", ftString, 30, 0, 0, false},
       {"", ftFloat, 0, 0, 0, false},
       {"NR", ftDateTime, 0, 0, 0, false}},
      {{TVariant(1), TVariant(2.5), TVariant("a"), TVariant(0.5), TVariant::FromDateTime(45688)}});
  m_Table.LoadFromResult(result, TCopyMode::CreateStructure);
  ASSERT_EQ(m_Table.FieldCount(), 5);
  const char* aNames[] = {"NR", "BETRAG", "nr_1", "COLUMN4", "NR_2"};
  const TFieldType aTypes[] = {ftInteger, ftBCD, ftString, ftFloat, ftDateTime};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m_Table.Fields(i).FieldName(), aNames[i]);
    EXPECT_EQ(m_Table.Fields(i).DataType(), aTypes[i]);
  }
  // Required comes from the last entry of each column. Precision 12 and Scale 2 come from the
  // fourth and fifth entries of the BCD column.
  EXPECT_TRUE(m_Table.Fields(0).Required);
  EXPECT_FALSE(m_Table.Fields(1).Required);
  EXPECT_EQ(m_Table.Fields(1).Precision, 12);
  EXPECT_EQ(m_Table.Fields(1).Scale, 2);
  // A string size of 30 gives both Size and DisplayWidth 30.
  EXPECT_EQ(m_Table.Fields(2).Size(), 30);
  EXPECT_EQ(m_Table.Fields(2).DisplayWidth, 30);
  EXPECT_EQ(m_Table.FieldByName("nr_1").AsString(), "a");
  // A date-time with no fraction reads back as the date alone.
  EXPECT_EQ(m_Table.FieldByName("NR_2").AsString(), "31.01.2025");
  // After a load the table is open and on its first record, with Bof set.
  EXPECT_TRUE(m_Table.Active());
  EXPECT_TRUE(m_Table.Bof());
  EXPECT_EQ(m_Table.RecNo(), 1);
}

// With KeepFields the existing fields stay and columns are matched to fields by name regardless of
// case ("tag" to TAG, "Id" to ID). The column EXTRA has no field and is dropped, and the field
// REST has no column and stays null. Values are converted to the field's type: float 7.0 and text
// "8" become integers, and the text "31.01.2025" becomes a date.
TEST_F(CLoadingTest, KeepFieldsKeepsFieldsAndHandlersAndConvertsByName) {
  TField& id = m_Table.AddField("ID", ftInteger);
  TField& day = m_Table.AddField("TAG", ftDate);
  m_Table.AddField("REST", ftString, 10);
  id.DisplayLabel = "Nummer";
  int iChanges = 0;
  id.OnChange = [&iChanges](TField&) { ++iChanges; };
  TFakeResult result({{"tag", ftString, 10, 0, 0, false},
                      {"EXTRA", ftString, 5, 0, 0, false},
                      {"Id", ftFloat, 0, 0, 0, false}},
                     {{TVariant("31.01.2025"), TVariant("x"), TVariant(7.0)},
                      {TVariant::FromDateTime(45688.75), TVariant("y"), TVariant("8")},
                      {TVariant(), TVariant(), TVariant()}});
  m_Table.LoadFromResult(result, TCopyMode::KeepFields);

  EXPECT_EQ(m_Table.FieldCount(), 3);
  // Equal addresses mean references to fields taken before the load, like id and day, stay valid.
  EXPECT_EQ(&m_Table.FieldByName("ID"), &id) << "the same field objects";
  EXPECT_EQ(id.DisplayName(), "Nummer");
  EXPECT_EQ(iChanges, 0) << "loading fires no field events";
  std::vector<std::string> aRows;
  // The third source row is all null, so every text part is empty and REST reports null.
  for (; !m_Table.Eof(); m_Table.Next())
    aRows.push_back(id.AsString() + "|" + day.AsString() + "|" +
                    m_Table.FieldByName("REST").AsString() + "|" +
                    (m_Table.FieldByName("REST").IsNull() ? "null" : "value"));
  EXPECT_EQ(aRows,
            (std::vector<std::string>{"7|31.01.2025||null", "8|31.01.2025||null", "|||null"}));
  m_Table.First();
  // The stored variant is compared, not its text, so any fraction kept in the date would make this
  // fail.
  EXPECT_EQ(day.Value(), TVariant::FromDateTime(45688)) << "a date field drops the time";

  // Setting a value after the load fires the OnChange handler attached before it.
  m_Table.Edit();
  id.SetAsInteger(1);
  EXPECT_EQ(iChanges, 1) << "handlers stay attached";
}

TEST_F(CLoadingTest, LoadingFiresNoRowEventsAndReplacesTheRecords) {
  int iEvents = 0;
  // All seven row events count into one integer, and the second LoadFromResult must replace the
  // two rows rather than add one.
  auto fnCount = [&iEvents](TMemTable&) { ++iEvents; };
  m_Table.BeforeScroll = m_Table.AfterScroll = m_Table.BeforeInsert = m_Table.AfterInsert =
      m_Table.BeforePost = m_Table.AfterPost = m_Table.OnNewRecord = fnCount;
  TFakeResult first = PeopleResult({{1, "Anna"}, {2, "Bernd"}});
  m_Table.LoadFromResult(first, TCopyMode::CreateStructure);
  TFakeResult second = PeopleResult({{3, "Carla"}});
  m_Table.LoadFromResult(second, TCopyMode::KeepFields);
  EXPECT_EQ(iEvents, 0);
  EXPECT_EQ(m_Table.RecordCount(), 1);
  EXPECT_EQ(m_Table.FieldByName("NAME").AsString(), "Carla");
  // A result with no rows leaves the table open and empty rather than closed.
  TFakeResult none = PeopleResult({});
  m_Table.LoadFromResult(none, TCopyMode::KeepFields);
  EXPECT_TRUE(m_Table.IsEmpty());
  EXPECT_TRUE(m_Table.Active());
}

TEST_F(CLoadingTest, FailuresLeaveTheTableClosedWithoutRecords) {
  TFakeResult good = PeopleResult({{1, "Anna"}});
  m_Table.LoadFromResult(good, TCopyMode::CreateStructure);

  // The third argument 1 makes Next throw when it advances to zero-based row 1, after the first
  // row has been read.
  TFakeResult broken({{"ID", ftInteger, 0, 0, 0, false}}, {{TVariant(1)}, {TVariant(2)}}, 1);
  // Even a failure after a row was read leaves the table closed. The field count stays 2 from the
  // earlier CreateStructure load, not the 1 column of this result.
  EXPECT_THROW(m_Table.LoadFromResult(broken, TCopyMode::KeepFields), EDatabaseError);
  EXPECT_FALSE(m_Table.Active());
  EXPECT_EQ(m_Table.FieldCount(), 2);

  // The column is text but field ID is an integer. "1" converts and "eins" does not, and the
  // EConvertError message must contain the rejected text.
  TFakeResult badValue({{"ID", ftString, 5, 0, 0, false}}, {{TVariant("1")}, {TVariant("eins")}});
  try {
    m_Table.LoadFromResult(badValue, TCopyMode::KeepFields);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_NE(e.Message().find("eins"), std::string::npos) << e.Message();
  }
  EXPECT_FALSE(m_Table.Active());
  // After reopening, no row from the failed load remains, not even "1", which converted.
  m_Table.Open();
  EXPECT_TRUE(m_Table.IsEmpty());

  TMemTable noFields;
  TFakeResult any = PeopleResult({{1, "Anna"}});
  // KeepFields needs existing fields. On a table without any it throws EDatasetError instead of
  // creating them.
  EXPECT_THROW(noFields.LoadFromResult(any, TCopyMode::KeepFields), EDatasetError);
}

// Every stored kind, nulls between them and texts of many lengths: what goes in comes out.
TEST_F(CLoadingTest, EveryKindOfValueSurvivesTheRecordForm) {
  // One column for each storage kind. Every column has size 0, so nothing limits the text lengths.
  const std::vector<TSqlColumn> aColumns = {
      {"S", ftString, 0, 0, 0, false},   {"I", ftLargeint, 0, 0, 0, false},
      {"B", ftBoolean, 0, 0, 0, false},  {"M", ftMemo, 0, 0, 0, false},
      {"F", ftFloat, 0, 0, 0, false},    {"D", ftDateTime, 0, 0, 0, false},
      {"X", ftBlob, 0, 0, 0, false},     {"V", ftVariant, 0, 0, 0, false},
      {"W", ftSmallint, 0, 0, 0, false}, {"T", ftWideString, 0, 0, 0, false}};
  std::vector<TFakeResult::TRow> aRows;
  // The 40 rows vary the shape of each record. Every third row makes S and F null, and S grows to
  // 39 * 37 = 1443 bytes. M holds 0 to 4 NUL characters, V cycles through six variant kinds in one
  // field, and T alternates null with an empty string, which must stay different.
  for (int i = 0; i < 40; ++i) {
    const bool bNull = i % 3 == 0;
    TVariant aAny[] = {
        TVariant(i),          TVariant(std::string(i, 'v')), TVariant(i * 0.5),
        TVariant(i % 2 == 0), TVariant(TBytes(i, 1)),        TVariant::FromDateTime(i)};
    aRows.push_back({bNull ? TVariant() : TVariant(std::string(i * 37, char('a' + i % 26))),
                     TVariant(int64_t(i) << 40), TVariant(i % 2 == 1),
                     TVariant(std::string(i % 5, '\0')), bNull ? TVariant() : TVariant(-i / 3.0),
                     TVariant::FromDateTime(45688 + i / 7.0),
                     TVariant(TBytes(static_cast<size_t>(i), static_cast<uint8_t>(i))), aAny[i % 6],
                     TVariant(-i), i % 2 ? TVariant() : TVariant("")});
  }
  // The expectations are taken from the same rows that feed the result.
  const std::vector<TFakeResult::TRow> aExpected = aRows;
  TFakeResult result(aColumns, aRows);
  m_Table.LoadFromResult(result, TCopyMode::CreateStructure);
  ASSERT_EQ(m_Table.RecordCount(), 40);
  // The loop step moves the table with r, so row r is compared with record r + 1.
  for (size_t r = 0; r < aExpected.size(); ++r, m_Table.Next())
    for (int f = 0; f < m_Table.FieldCount(); ++f)
      EXPECT_EQ(m_Table.Fields(f).Value(), aExpected[r][static_cast<size_t>(f)])
          << "row " << r << " field " << m_Table.Fields(f).FieldName();

  // Growing and shrinking the texts of a record keeps its other values.
  m_Table.SetRecNo(5);
  // Record 5 is zero-based row 4. There S holds 4 * 37 = 148 bytes, M holds 4 NULs, X holds four
  // bytes of 4, V holds TBytes(4, 1) from aAny[4], and T holds "".
  m_Table.Edit();
  // S grows from 148 to 5000 bytes and M becomes null. The checks below show that X, V and T keep
  // their values around the changed texts.
  m_Table.FieldByName("S").SetAsString(std::string(5000, 'z'));
  m_Table.FieldByName("M").Clear();
  m_Table.Post();
  EXPECT_EQ(m_Table.FieldByName("S").AsString().size(), 5000u);
  EXPECT_TRUE(m_Table.FieldByName("M").IsNull());
  EXPECT_EQ(m_Table.FieldByName("X").Value(), aExpected[4][6]);
  EXPECT_EQ(m_Table.FieldByName("V").Value(), aExpected[4][7]);
  EXPECT_EQ(m_Table.FieldByName("T").Value(), aExpected[4][9]);
}

// Records are kept small where their values allow (4-byte integers of 32-bit fields, 2-byte
// text offsets) and as they are where not: a value beyond its field's 32 bits (SQLite keeps 64
// in any INTEGER column) or more than 65,535 bytes of texts. Every row keeps its values.
TEST_F(CLoadingTest, ValuesBeyondTheSmallRecordFormKeepTheirValues) {
  const std::vector<TSqlColumn> aColumns = {{"I", ftInteger, 0, 0, 0, false},
                                            {"W", ftSmallint, 0, 0, 0, false},
                                            {"S", ftString, 0, 0, 0, false},
                                            {"X", ftBlob, 0, 0, 0, false}};
  struct TCase {
    int64_t iInt;
    int64_t iSmall;
    size_t nText;
    size_t nBytes;
  };
  // The cases sit at and just beyond the bounds: INT32_MAX and INT32_MIN and one past each, and
  // text of 65,535 and 65,536 bytes. The case with 40000 + 25536 bytes reaches exactly 65,536
  // bytes of text and blob together.
  const TCase aCases[] = {
      {0, 0, 0, 0},
      {INT32_MAX, 32767, 10, 0},
      {INT32_MIN, -32768, 0, 10},
      {int64_t(INT32_MAX) + 1, 1, 3, 3},  // beyond 32 bits: the integers keep 8 bytes
      {int64_t(INT32_MIN) - 1, 1, 3, 3},
      {int64_t(1) << 40, -(int64_t(1) << 33), 3, 3},
      {7, 7, 65535, 0},  // texts of exactly 65,535 bytes still fit 2-byte offsets
      {7, 7, 40000, 25536},
      {7, 7, 65536, 0},  // one more: 4-byte offsets
      {8, 8, 10, 100000},
  };
  std::vector<TFakeResult::TRow> aRows;
  for (const TCase& c : aCases)
    aRows.push_back({TVariant(c.iInt), TVariant(c.iSmall), TVariant(std::string(c.nText, 's')),
                     TVariant(TBytes(c.nBytes, 0xAB))});
  const std::vector<TFakeResult::TRow> aExpected = aRows;
  TFakeResult result(aColumns, aRows);
  m_Table.LoadFromResult(result, TCopyMode::CreateStructure);
  ASSERT_EQ(m_Table.RecordCount(), static_cast<int>(aExpected.size()));
  for (size_t r = 0; r < aExpected.size(); ++r, m_Table.Next())
    for (int f = 0; f < m_Table.FieldCount(); ++f)
      EXPECT_EQ(m_Table.Fields(f).Value(), aExpected[r][static_cast<size_t>(f)])
          << "row " << r << " field " << m_Table.Fields(f).FieldName();
}

// Many loaded records share few memory blocks; editing, deleting, inserting and resolving
// them, and loading again, never mixes up their values or their old versions.
TEST_F(CLoadingTest, LoadedRecordsStayWholeThroughEditsAndReloads) {
  constexpr int ROWS = 5000;  // several blocks
  // Load builds IDs 1 to 5000, each named after the tag plus its ID ("a1", "a2" and so on), and
  // loads them onto the existing fields.
  auto Load = [&](const std::string& sTag) {
    std::vector<std::pair<int, std::string>> aPeople;
    for (int i = 1; i <= ROWS; ++i) aPeople.push_back({i, sTag + std::to_string(i)});
    TFakeResult result = PeopleResult(aPeople);
    m_Table.LoadFromResult(result, TCopyMode::KeepFields);
  };
  {
    // A one-row load with CreateStructure only creates the fields ID and NAME. The scope ends that
    // fake result.
    TFakeResult first = PeopleResult({{1, "x"}});
    m_Table.LoadFromResult(first, TCopyMode::CreateStructure);
  }
  // Versioning is switched on before the big load, so edits keep the loaded values as OldValue.
  m_Table.EnableVersioning = true;
  Load("a");
  // every 7th record changed (its loaded version becomes the old one), every 11th deleted
  for (int i = ROWS; i >= 1; --i) {
    // Walking from the last record down means a Delete never shifts the numbers of records still
    // to be visited.
    m_Table.SetRecNo(i);
    // The check for 11 comes first, so multiples of 77 are deleted, not edited. That gives 5000 /
    // 11 = 454 deletions and 5000 / 7 - 5000 / 77 = 714 - 64 = 650 edits.
    if (i % 11 == 0) {
      m_Table.Delete();
    } else if (i % 7 == 0) {
      m_Table.Edit();
      m_Table.FieldByName("NAME").SetAsString(std::string(30, 'n') + std::to_string(i));
      m_Table.Post();
    }
  }
  // The appended record gets ID 5001, so the check loop skips it through iId > ROWS.
  m_Table.Append();
  m_Table.FieldByName("ID").SetAsInteger(ROWS + 1);
  m_Table.Post();
  int iModified = 0, iDeleted = 0;
  for (m_Table.First(); !m_Table.Eof(); m_Table.Next()) {
    const int iId = m_Table.FieldByName("ID").AsInteger();
    if (iId > ROWS || iId % 7 != 0) continue;
    ++iModified;
    EXPECT_EQ(m_Table.FieldByName("NAME").AsString(), std::string(30, 'n') + std::to_string(iId));
    // OldValue holds the loaded name, "a" followed by the ID.
    EXPECT_EQ(m_Table.FieldByName("NAME").OldValue(), TVariant("a" + std::to_string(iId)));
  }
  EXPECT_EQ(iModified, ROWS / 7 - ROWS / 77);
  // The handler only counts deletions and checks each one's old values. Index 0 is ID and 1 is
  // NAME in field order, so a deleted record's old name must be "a" followed by its old ID.
  struct THandler : TDeltaHandlerBase {
    void InsertRecord(const TDeltaRecord&) override {}
    void ModifyRecord(const TDeltaRecord&) override {}
    void DeleteRecord(const TDeltaRecord& r) override {
      ++*piDeleted;
      EXPECT_EQ(r.aFields[1].vOldValue, TVariant("a" + r.aFields[0].vOldValue.AsString()));
    }
    void ResolveDone() override {}
    void ResolveFailed() noexcept override {}
    int* piDeleted = nullptr;
  } handler;
  handler.piDeleted = &iDeleted;
  m_Table.Resolve(handler);
  EXPECT_EQ(iDeleted, ROWS / 11);

  // A reload after resolving replaces everything: exactly 5000 rows, each named "b" plus its ID,
  // with neither the edits nor the appended record left.
  Load("b");
  ASSERT_EQ(m_Table.RecordCount(), ROWS);
  for (m_Table.First(); !m_Table.Eof(); m_Table.Next())
    EXPECT_EQ(m_Table.FieldByName("NAME").AsString(), "b" + m_Table.FieldByName("ID").AsString());
}

}  // namespace
