// Editing: edit, insert, append, post, cancel, delete, with the order of the events they fire.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeResult.h"
#include "platform/dataset/MemTable.h"
#include "platform/errors/Errors.h"

namespace {

// A table of three people whose every row and field event writes its name into m_aEvents.
class CEditingTest : public ::testing::Test {
protected:
  // SetUp loads the three people with CreateStructure, so the fields ID and NAME exist before any
  // handler is attached. Only after that does it wire the row events and the field OnChange
  // handlers, so the load itself records nothing and each test starts with an empty m_aEvents.
  void SetUp() override {
    TFakeResult result = PeopleResult({{1, "Anna"}, {2, "Bernd"}, {3, "Carla"}});
    m_Table.LoadFromResult(result, TCopyMode::CreateStructure);
    // Each pair joins a pointer to an event member with the name that handler will record, so one
    // loop can assign all nine handlers.
    const std::pair<TMemTable::TDataSetEvent TMemTable::*, const char*> aEvents[] = {
        {&TMemTable::BeforeInsert, "BeforeInsert"}, {&TMemTable::AfterInsert, "AfterInsert"},
        {&TMemTable::BeforeEdit, "BeforeEdit"},     {&TMemTable::AfterEdit, "AfterEdit"},
        {&TMemTable::BeforePost, "BeforePost"},     {&TMemTable::AfterPost, "AfterPost"},
        {&TMemTable::BeforeScroll, "BeforeScroll"}, {&TMemTable::AfterScroll, "AfterScroll"},
        {&TMemTable::OnNewRecord, "OnNewRecord"}};
    for (const auto& [pEvent, sName] : aEvents) {
      // The handler captures its own std::string copy of the name, so it does not depend on
      // aEvents, which ends with SetUp.
      const std::string s = sName;
      // Capturing this works because m_Table is a member of the fixture and is destroyed with it.
      m_Table.*pEvent = [this, s](TMemTable&) { m_aEvents.push_back(s); };
    }
    for (int i = 0; i < m_Table.FieldCount(); ++i)
      m_Table.Fields(i).OnChange = [this](TField& f) {
        // Field changes are recorded as "Change:<field name>". This lets the cases check that
        // field changes fall between AfterEdit or AfterInsert and BeforePost.
        m_aEvents.push_back("Change:" + f.FieldName());
      };
  }
  // Rows reads every record as "ID:NAME" by 1-based RecNo. Each SetRecNo fires the scroll
  // handlers, so calling it adds scroll events to m_aEvents.
  std::vector<std::string> Rows() {
    std::vector<std::string> aRows;
    const int iRecNo = m_Table.RecNo();
    for (int i = 1; i <= m_Table.RecordCount(); ++i) {
      m_Table.SetRecNo(i);
      aRows.push_back(m_Table.FieldByName("ID").AsString() + ":" +
                      m_Table.FieldByName("NAME").AsString());
    }
    // The cursor goes back to the record the caller had, so a check made after Rows still sees
    // that record.
    m_Table.SetRecNo(iRecNo);
    return aRows;
  }

  TMemTable m_Table;
  std::vector<std::string> m_aEvents;
};

// ID is set before NAME, which is why the insert cases expect Change:ID before Change:NAME.
void SetPerson(TMemTable& t, int iId, const std::string& sName) {
  t.FieldByName("ID").SetAsInteger(iId);
  t.FieldByName("NAME").SetAsString(sName);
}

// One row of the case table. The action runs with record 2 current, and afterwards the recorded
// events, all rows and the current record must match.
struct TEditCase {
  const char* sName;
  std::function<void(TMemTable&)> fnAction;
  std::vector<std::string> aEvents;
  std::vector<std::string> aRows;
  std::string sCurrent;  // ID:NAME of the current record afterwards
};

// These are the events of Insert and of Append in firing order. The scroll pair brackets
// OnNewRecord because the new record becomes the current one.
const std::vector<std::string> INSERT_EVENTS = {"BeforeInsert", "BeforeScroll", "OnNewRecord",
                                                "AfterInsert", "AfterScroll"};

// a is taken by value, so the copy is extended and returned, and INSERT_EVENTS itself stays
// unchanged.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Combines the event-recording fixture with the parameter interface, so each TEditCase runs on its
// own fresh three-row table.
class CEditCasesTest : public CEditingTest, public ::testing::WithParamInterface<TEditCase> {};

TEST_P(CEditCasesTest, EventsAndRecords) {
  const TEditCase& c = GetParam();
  // Every case starts on "2:Bernd". So InsertPost expects 9:Neu at position 2, ahead of the
  // current record, while AppendPost expects it last, and Delete leaves 3:Carla current.
  m_Table.SetRecNo(2);
  // SetRecNo itself fires BeforeScroll and AfterScroll. Clearing afterwards leaves only the
  // action's own events to compare.
  m_aEvents.clear();
  c.fnAction(m_Table);
  EXPECT_EQ(m_aEvents, c.aEvents);
  // Every case must end in browse state, whether its action posted, cancelled, deleted or moved.
  EXPECT_EQ(m_Table.State(), dsBrowse);
  const std::string sCurrent =
      m_Table.FieldByName("ID").AsString() + ":" + m_Table.FieldByName("NAME").AsString();
  EXPECT_EQ(sCurrent, c.sCurrent);
  // Rows moves the cursor and records scroll events; those are not part of the expectation.
  m_aEvents.clear();
  EXPECT_EQ(Rows(), c.aRows);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, CEditCasesTest,
    ::testing::Values(
        TEditCase{"EditPost",
                  [](TMemTable& t) { t.Edit(); t.FieldByName("NAME").SetAsString("Bert"); t.Post(); },
                  {"BeforeEdit", "AfterEdit", "Change:NAME", "BeforePost", "AfterPost"},
                  {"1:Anna", "2:Bert", "3:Carla"}, "2:Bert"},
        TEditCase{"EditCancel",
                  [](TMemTable& t) { t.Edit(); t.FieldByName("NAME").SetAsString("Bert"); t.Cancel(); },
                  {"BeforeEdit", "AfterEdit", "Change:NAME"},
                  {"1:Anna", "2:Bernd", "3:Carla"}, "2:Bernd"},
        TEditCase{"InsertPost",
                  [](TMemTable& t) { t.Insert(); SetPerson(t, 9, "Neu"); t.Post(); },
                  Join(INSERT_EVENTS, {"Change:ID", "Change:NAME", "BeforePost", "AfterPost"}),
                  {"1:Anna", "9:Neu", "2:Bernd", "3:Carla"}, "9:Neu"},
        TEditCase{"AppendPost",
                  [](TMemTable& t) { t.Append(); SetPerson(t, 9, "Neu"); t.Post(); },
                  Join(INSERT_EVENTS, {"Change:ID", "Change:NAME", "BeforePost", "AfterPost"}),
                  {"1:Anna", "2:Bernd", "3:Carla", "9:Neu"}, "9:Neu"},
        TEditCase{"InsertCancel",
                  [](TMemTable& t) { t.Insert(); SetPerson(t, 9, "Neu"); t.Cancel(); },
                  Join(INSERT_EVENTS, {"Change:ID", "Change:NAME"}),
                  {"1:Anna", "2:Bernd", "3:Carla"}, "2:Bernd"},
        TEditCase{"InsertDeleteCancels",
                  [](TMemTable& t) { t.Insert(); t.Delete(); },
                  INSERT_EVENTS, {"1:Anna", "2:Bernd", "3:Carla"}, "2:Bernd"},
        TEditCase{"Delete",
                  [](TMemTable& t) { t.Delete(); },
                  {"BeforeScroll", "AfterScroll"}, {"1:Anna", "3:Carla"}, "3:Carla"},
        TEditCase{"DeleteDropsAPendingEdit",
                  [](TMemTable& t) { t.Edit(); t.FieldByName("NAME").SetAsString("X"); t.Delete(); },
                  {"BeforeEdit", "AfterEdit", "Change:NAME", "BeforeScroll", "AfterScroll"},
                  {"1:Anna", "3:Carla"}, "3:Carla"},
        TEditCase{"NextPostsAChangedEdit",
                  [](TMemTable& t) { t.Edit(); t.FieldByName("NAME").SetAsString("Bert"); t.Next(); },
                  {"BeforeEdit", "AfterEdit", "Change:NAME", "BeforePost", "AfterPost",
                   "BeforeScroll", "AfterScroll"},
                  {"1:Anna", "2:Bert", "3:Carla"}, "3:Carla"},
        TEditCase{"NextCancelsAnUntouchedAppend",
                  [](TMemTable& t) { t.Append(); t.Prior(); },
                  Join(INSERT_EVENTS, {"BeforeScroll", "AfterScroll"}),
                  {"1:Anna", "2:Bernd", "3:Carla"}, "1:Anna"},
        TEditCase{"SecondEditAndBrowsePostDoNothing",
                  [](TMemTable& t) { t.Post(); t.Cancel(); t.Edit(); t.Edit(); t.Post(); },
                  {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"},
                  {"1:Anna", "2:Bernd", "3:Carla"}, "2:Bernd"}),
    [](const ::testing::TestParamInfo<TEditCase>& info) { return std::string(info.param.sName); });
// clang-format on

TEST_F(CEditingTest, DeletingTheLastRecordSetsEof) {
  // Last makes 3:Carla current. Deleting it moves the cursor to the new last record, ID 2, and
  // sets Eof, as the next two checks require.
  m_Table.Last();
  m_Table.Delete();
  EXPECT_TRUE(m_Table.Eof());
  EXPECT_EQ(m_Table.FieldByName("ID").AsInteger(), 2);
  // The two further deletes empty the table. An empty table reports Bof and Eof together.
  m_Table.Delete();
  m_Table.Delete();
  EXPECT_TRUE(m_Table.IsEmpty());
  EXPECT_TRUE(m_Table.Bof() && m_Table.Eof());
}

TEST_F(CEditingTest, EditOnAnEmptyTableInserts) {
  // Events fired by EmptyTable are cleared, so only the events of Edit are compared.
  m_Table.EmptyTable();
  m_aEvents.clear();
  // On an empty table Edit does not fail. It starts an insert, with state dsInsert and the full
  // insert event sequence.
  m_Table.Edit();
  EXPECT_EQ(m_Table.State(), dsInsert);
  EXPECT_EQ(m_aEvents, INSERT_EVENTS);
  SetPerson(m_Table, 7, "Erste");
  m_Table.Post();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"7:Erste"}));
}

TEST_F(CEditingTest, ValuesFromOnNewRecordAloneAreNotWorthKeeping) {
  // A value set only by OnNewRecord does not keep an appended record. The first Append is dropped
  // when First moves away, so the count stays 3. The second Append, with a NAME set by the caller,
  // is posted by First and ends up as "0:Dora".
  m_Table.OnNewRecord = [](TMemTable& t) { t.FieldByName("ID").SetAsInteger(0); };
  m_Table.Append();
  EXPECT_EQ(m_Table.FieldByName("ID").AsInteger(), 0);
  m_Table.First();
  EXPECT_EQ(m_Table.RecordCount(), 3);
  m_Table.Append();
  m_Table.FieldByName("NAME").SetAsString("Dora");
  m_Table.First();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1:Anna", "2:Bernd", "3:Carla", "0:Dora"}));
}

TEST_F(CEditingTest, ExceptionInBeforePostKeepsTheEditPending) {
  // The handler throws only for an empty NAME, so the first Post fails and the second, with
  // "Anne", succeeds.
  m_Table.BeforePost = [](TMemTable& t) {
    if (t.FieldByName("NAME").AsString().empty()) throw EDatasetError("Name fehlt");
  };
  // Edit works on record 1, the current record after the load, which is why the result shows
  // 1:Anne.
  m_Table.Edit();
  m_Table.FieldByName("NAME").SetAsString("");
  EXPECT_THROW(m_Table.Post(), EDatasetError);
  // A throwing BeforePost leaves the table in dsEdit with the entered values, so the caller can
  // correct them and post again.
  EXPECT_EQ(m_Table.State(), dsEdit);
  m_Table.FieldByName("NAME").SetAsString("Anne");
  m_Table.Post();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1:Anne", "2:Bernd", "3:Carla"}));
}

TEST_F(CEditingTest, ExceptionInOnNewRecordCancelsTheInsert) {
  // The exception leaves Append and the insert is undone: the table is back in browse state with
  // still three records.
  m_Table.OnNewRecord = [](TMemTable&) { throw EAbort("nein"); };
  EXPECT_THROW(m_Table.Append(), EAbort);
  EXPECT_EQ(m_Table.State(), dsBrowse);
  EXPECT_EQ(m_Table.RecordCount(), 3);
}

TEST_F(CEditingTest, SettingValuesNeedsEditMode) {
  // In browse state any set is refused with EDatasetError. In edit state a text that is no integer
  // raises EConvertError instead.
  EXPECT_THROW(m_Table.FieldByName("NAME").SetAsString("x"), EDatasetError);
  m_Table.Edit();
  EXPECT_THROW(m_Table.FieldByName("ID").SetAsString("zwei"), EConvertError);
  EXPECT_EQ(m_Table.FieldByName("ID").AsInteger(), 1) << "a rejected value changes nothing";
}

TEST_F(CEditingTest, HandlerMayReplaceItselfWhileRunning) {
  int iCalls = 0;
  // The handler replaces itself during its own call. The test requires exactly one call over two
  // moves and no failure from the replacement.
  m_Table.AfterScroll = [&](TMemTable& t) {
    ++iCalls;
    t.AfterScroll = nullptr;
  };
  m_Table.Next();
  m_Table.Next();
  EXPECT_EQ(iCalls, 1);
}

}  // namespace
