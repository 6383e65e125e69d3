// The cursor: navigation, Bof/Eof, record numbers, the filter and Locate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeResult.h"
#include "platform/dataset/MemTable.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

namespace {

// The fixture loads five people (ID and NAME, one name in Cp1252) into a TMemTable, creating its
// structure from the fake result. The tests cover navigation with Bof and Eof, record numbers, the
// empty and closed table, and the filter handler. A parameterised suite runs Locate cases, each
// starting from record 2. WalkIds moves from First until Eof, so it leaves the cursor on the last
// visible record.
class CCursorTest : public ::testing::Test {
protected:
  void SetUp() override {
    TFakeResult result = PeopleResult(
        {{1, "Anna"}, {2, "Bernd"}, {3, Cp1252("Jörg")}, {4, "anneliese"}, {5, "Carla"}});
    m_Table.LoadFromResult(result, TCopyMode::CreateStructure);
  }
  std::vector<int> WalkIds() {
    std::vector<int> aIds;
    for (m_Table.First(); !m_Table.Eof(); m_Table.Next())
      aIds.push_back(m_Table.FieldByName("ID").AsInteger());
    return aIds;
  }
  // The lower-case name works because field lookup ignores case.
  int CurrentId() { return m_Table.FieldByName("id").AsInteger(); }

  TMemTable m_Table;
};

TEST_F(CCursorTest, WalksForwardAndBackwardWithBofAndEof) {
  EXPECT_TRUE(m_Table.Bof());
  EXPECT_FALSE(m_Table.Eof());
  EXPECT_EQ(CurrentId(), 1);
  EXPECT_EQ(WalkIds(), (std::vector<int>{1, 2, 3, 4, 5}));
  // Next past the last record only sets Eof; the cursor stays on ID 5, record number 5.
  EXPECT_EQ(CurrentId(), 5) << "Next on the last record stays there";
  EXPECT_EQ(m_Table.RecNo(), 5);

  std::vector<int> aBack;
  // Prior on the first record sets Bof and stays there, so the loop ends at record number 1.
  for (m_Table.Last(); !m_Table.Bof(); m_Table.Prior()) aBack.push_back(CurrentId());
  EXPECT_EQ(aBack, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(m_Table.RecNo(), 1);

  m_Table.Last();
  // Last sets Eof as well as moving, and Prior clears it again while moving to ID 4.
  EXPECT_TRUE(m_Table.Eof());
  m_Table.Prior();
  EXPECT_EQ(CurrentId(), 4);
  EXPECT_FALSE(m_Table.Eof());
  m_Table.SetRecNo(2);
  EXPECT_EQ(CurrentId(), 2);
  m_Table.SetRecNo(99);
  EXPECT_EQ(CurrentId(), 2) << "a number beyond the records is ignored";
  EXPECT_EQ(m_Table.RecordCount(), 5);
}

TEST_F(CCursorTest, EmptyAndClosedTables) {
  // EmptyTable keeps the table open with no records: Bof and Eof are both set, RecNo is 0, fields
  // read null and Delete throws.
  m_Table.EmptyTable();
  EXPECT_TRUE(m_Table.Active());
  EXPECT_TRUE(m_Table.IsEmpty());
  EXPECT_TRUE(m_Table.Bof() && m_Table.Eof());
  EXPECT_EQ(m_Table.RecordCount(), 0);
  EXPECT_EQ(m_Table.RecNo(), 0);
  EXPECT_TRUE(m_Table.FieldByName("NAME").IsNull()) << "fields of an empty table read null";
  m_Table.Next();
  EXPECT_TRUE(m_Table.Eof());
  EXPECT_THROW(m_Table.Delete(), EDatasetError);

  // Close keeps the field definitions but drops the records. Field access and navigation throw
  // until Open, which yields an empty table.
  m_Table.Close();
  EXPECT_FALSE(m_Table.Active());
  EXPECT_EQ(m_Table.FieldCount(), 2) << "Close keeps the fields";
  EXPECT_THROW(m_Table.FieldByName("NAME").AsString(), EDatasetError);
  EXPECT_THROW(m_Table.First(), EDatasetError);
  m_Table.Open();
  EXPECT_TRUE(m_Table.IsEmpty()) << "a closed table has dropped its records";
}

TEST_F(CCursorTest, FilterHidesRecordsFromEveryCursorOperation) {
  // The handler keeps odd IDs but has no effect until SetFiltered(true).
  m_Table.OnFilterRecord = [](TMemTable& t) { return t.FieldByName("ID").AsInteger() % 2 == 1; };
  EXPECT_EQ(WalkIds(), (std::vector<int>{1, 2, 3, 4, 5})) << "handler set, filter still off";
  m_Table.SetFiltered(true);
  EXPECT_EQ(CurrentId(), 1);
  EXPECT_EQ(WalkIds(), (std::vector<int>{1, 3, 5}));
  // Count and record numbers cover only visible records: 1, 3 and 5 give a count of 3, and ID 5 is
  // record 3.
  EXPECT_EQ(m_Table.RecordCount(), 3);
  EXPECT_EQ(m_Table.RecNo(), 3);
  // Record number 2 is the second visible record, ID 3.
  m_Table.SetRecNo(2);
  EXPECT_EQ(CurrentId(), 3);
  EXPECT_FALSE(m_Table.Locate("ID", {TVariant(2)})) << "a hidden record is not found";
  EXPECT_EQ(CurrentId(), 3);

  // A record that no longer passes after an edit leaves the view; the cursor moves on.
  m_Table.Edit();
  // ID 30 is even, so after Post the record fails the filter and the cursor moves on to ID 5,
  // leaving 2 visible records.
  m_Table.FieldByName("ID").SetAsInteger(30);
  m_Table.Post();
  EXPECT_EQ(CurrentId(), 5);
  EXPECT_EQ(m_Table.RecordCount(), 2);

  // A new handler on a filtered table applies at the next navigation; with nothing passing, the
  // table reads empty with Bof and Eof.
  m_Table.OnFilterRecord = [](TMemTable&) { return false; };
  m_Table.First();
  EXPECT_TRUE(m_Table.IsEmpty());
  EXPECT_TRUE(m_Table.Bof() && m_Table.Eof());

  m_Table.SetFiltered(false);
  // The edited record keeps its place, now showing ID 30.
  EXPECT_EQ(WalkIds(), (std::vector<int>{1, 2, 30, 4, 5}));
}

TEST_F(CCursorTest, FilterHandlerExceptionPropagatesAndLeavesTheTableUsable) {
  m_Table.OnFilterRecord = [](TMemTable& t) -> bool {
    if (t.FieldByName("ID").AsInteger() == 3) throw EAbort("stop");
    return true;
  };
  m_Table.SetFiltered(true);
  // RecordCount runs the handler over the records, so the exception from ID 3 escapes it.
  EXPECT_THROW(m_Table.RecordCount(), EAbort);
  m_Table.SetFiltered(false);
  EXPECT_EQ(m_Table.RecordCount(), 5);
  EXPECT_EQ(CurrentId(), 1) << "fields read the cursor's record again, not the candidate";
}

struct TLocateCase {
  std::string sFields;
  std::vector<TVariant> aValues;
  // Default options compare case-sensitively and against the whole value, as the "carla" and "Ann"
  // cases show.
  TLocateOptions options;
  int iFoundId;  // 0: not found
};

// Each case gets the fixture's five records.
class CLocateTest : public CCursorTest, public ::testing::WithParamInterface<TLocateCase> {};

TEST_P(CLocateTest, FindsTheFirstMatchingRecord) {
  const TLocateCase& c = GetParam();
  // Starting on ID 2 makes a failed search visible, since the cursor must stay there.
  m_Table.SetRecNo(2);
  int iScrolls = 0;
  // A successful Locate scrolls once, and a failed one does not scroll.
  m_Table.AfterScroll = [&iScrolls](TMemTable&) { ++iScrolls; };
  const bool bFound = m_Table.Locate(c.sFields, c.aValues, c.options);
  EXPECT_EQ(bFound, c.iFoundId != 0);
  EXPECT_EQ(CurrentId(), bFound ? c.iFoundId : 2) << "not found: the cursor stays";
  EXPECT_EQ(iScrolls, bFound ? 1 : 0);
}

TLocateOptions Options(bool bCaseInsensitive, bool bPartialKey) {
  TLocateOptions o;
  o.bCaseInsensitive = bCaseInsensitive;
  o.bPartialKey = bPartialKey;
  return o;
}

// "3" and 4.0 find IDs 3 and 4 but "vier" finds none, so values match after conversion to the
// field's type. A partial key matches a prefix and the first match wins: "Ann" finds Anna, but
// case-sensitive "ann" finds anneliese. Spaces around ";" are accepted. A null value finds nothing
// while no NAME is null.
INSTANTIATE_TEST_SUITE_P(
    Cases, CLocateTest,
    ::testing::Values(TLocateCase{"ID", {TVariant(4)}, {}, 4},
                      TLocateCase{"ID", {TVariant("3")}, {}, 3},
                      TLocateCase{"ID", {TVariant(4.0)}, {}, 4},
                      TLocateCase{"ID", {TVariant("vier")}, {}, 0},
                      TLocateCase{"NAME", {TVariant("Carla")}, {}, 5},
                      TLocateCase{"NAME", {TVariant("carla")}, {}, 0},
                      TLocateCase{"NAME", {TVariant("carla")}, Options(true, false), 5},
                      TLocateCase{"NAME", {TVariant(Cp1252("JÖRG"))}, Options(true, false), 3},
                      TLocateCase{"NAME", {TVariant("Ann")}, {}, 0},
                      TLocateCase{"NAME", {TVariant("Ann")}, Options(false, true), 1},
                      TLocateCase{"NAME", {TVariant("ann")}, Options(false, true), 4},
                      TLocateCase{"NAME", {TVariant("ANNE")}, Options(true, true), 4},
                      TLocateCase{"ID;NAME", {TVariant(4), TVariant("anneliese")}, {}, 4},
                      TLocateCase{"id ; name", {TVariant(1), TVariant("anneliese")}, {}, 0},
                      TLocateCase{"NAME", {TVariant()}, {}, 0}));

TEST_F(CCursorTest, LocateFindsNullAndRejectsBadArguments) {
  m_Table.Last();
  m_Table.Edit();
  // Clearing the last NAME gives the null search below a record to find.
  m_Table.FieldByName("NAME").Clear();
  m_Table.Post();
  m_Table.First();
  EXPECT_TRUE(m_Table.Locate("NAME", {TVariant()}));
  EXPECT_EQ(CurrentId(), 5);
  EXPECT_THROW(m_Table.Locate("NOPE", {TVariant(1)}), EDatasetError);
  // A field count that differs from the value count throws, in either direction.
  EXPECT_THROW(m_Table.Locate("ID;NAME", {TVariant(1)}), EDatasetError);
  EXPECT_THROW(m_Table.Locate("ID", {TVariant(1), TVariant(2)}), EDatasetError);
}

TEST_F(CCursorTest, FieldsAreFoundWithoutRegardToCase) {
  EXPECT_EQ(&m_Table.FieldByName("name"), &m_Table.Fields(1));
  EXPECT_EQ(m_Table.FindField("Nope"), nullptr);
  try {
    m_Table.FieldByName("Nope");
    FAIL() << "no exception";
  } catch (const EDatasetError& e) {
    EXPECT_EQ(e.Message(), "Feld 'Nope' nicht gefunden");
  }
  EXPECT_THROW(m_Table.Fields(2), EDatasetError);
  EXPECT_THROW(m_Table.AddField("X", ftInteger), EDatasetError) << "table is open";
  m_Table.Close();
  // The duplicate check ignores case, so "name" clashes with NAME once the table is closed.
  EXPECT_THROW(m_Table.AddField("name", ftString), EDatasetError) << "duplicate name";
  m_Table.ClearFields();
  EXPECT_EQ(m_Table.FieldCount(), 0);
  // A table with no fields cannot be opened.
  EXPECT_THROW(m_Table.Open(), EDatasetError);
}

}  // namespace
