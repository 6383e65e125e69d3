// Versioning, checkpoint and resolve: what a delta handler is given for each kind of change.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeResult.h"
#include "platform/dataset/MemTable.h"
#include "platform/errors/Errors.h"

namespace {

// A null value shows as "~", so in a record line the absent old values of an insert and the absent
// new values of a delete read as "~".
std::string Shown(const TVariant& v) { return v.IsNull() ? "~" : v.AsString(); }

// Writes each record it is handed as "Status FIELD new/old ...", null as "~"; can be told to
// fail on a status.
class TRecordingHandler : public TDeltaHandlerBase {
public:
  // Each of the three callbacks goes through Take with the status it expects, so a record that
  // arrives at the wrong callback fails the EXPECT_EQ in Take.
  void InsertRecord(const TDeltaRecord& r) override { Take("Insert", TUpdateStatus::Inserted, r); }
  void ModifyRecord(const TDeltaRecord& r) override { Take("Modify", TUpdateStatus::Modified, r); }
  void DeleteRecord(const TDeltaRecord& r) override { Take("Delete", TUpdateStatus::Deleted, r); }
  // The count goes up before the throw, so a test can see that Resolve did reach ResolveDone even
  // though the call failed.
  void ResolveDone() override {
    ++iDone;
    if (bFailOnDone) throw EDatabaseError("commit failed");
  }
  // The tests expect this once per failed Resolve, both when a record callback throws and when
  // ResolveDone throws.
  void ResolveFailed() noexcept override { ++iFailed; }

  // One line per record, in the order Resolve delivered them; the tests compare the whole vector,
  // so the order is part of what is checked.
  std::vector<std::string> aRecords;
  bool bFailOnModify = false;
  bool bFailOnDone = false;
  int iDone = 0, iFailed = 0;

private:
  // The line is stored before the throw, so a failing modify still shows up in aRecords. Fields
  // appear in the order of r.aFields as name, new value and old value; renaming ID 2 gives "Modify
  // ID 2/2 NAME Bert/Bernd".
  void Take(const char* sVerb, TUpdateStatus eExpected, const TDeltaRecord& r) {
    EXPECT_EQ(r.eStatus, eExpected);
    std::string s = sVerb;
    for (const TDeltaField& f : r.aFields)
      s += " " + f.sName + " " + Shown(f.vValue) + "/" + Shown(f.vOldValue);
    aRecords.push_back(s);
    if (bFailOnModify && eExpected == TUpdateStatus::Modified)
      throw EDatabaseError("update failed");
  }
};

class CVersionsTest : public ::testing::Test {
protected:
  // Versioning is switched on before the load, and the parameterised test expects the loaded rows
  // to count as checkpointed, with Modified() false.
  void SetUp() override {
    m_Table.EnableVersioning = true;
    // The cases below refer to these rows by their IDs 1 to 3; new rows use ID 9.
    TFakeResult result = PeopleResult({{1, "Anna"}, {2, "Bernd"}, {3, "Carla"}});
    m_Table.LoadFromResult(result, TCopyMode::CreateStructure);
  }
  // Each call uses a fresh handler. After a full resolve the table is checkpointed, so a second
  // call returns an empty vector.
  std::vector<std::string> Resolved() {
    TRecordingHandler handler;
    m_Table.Resolve(handler);
    return handler.aRecords;
  }

  TMemTable m_Table;
};

// ASSERT_TRUE in a void helper returns only from GoTo. The calling test goes on from whatever
// record is current.
void GoTo(TMemTable& t, int iId) { ASSERT_TRUE(t.Locate("ID", {TVariant(iId)})); }

void Rename(TMemTable& t, int iId, const std::string& sName) {
  GoTo(t, iId);
  t.Edit();
  t.FieldByName("NAME").SetAsString(sName);
  t.Post();
}

void AddPerson(TMemTable& t, int iId, const std::string& sName) {
  t.Append();
  t.FieldByName("ID").SetAsInteger(iId);
  t.FieldByName("NAME").SetAsString(sName);
  t.Post();
}

void Remove(TMemTable& t, int iId) {
  GoTo(t, iId);
  t.Delete();
}

// The name becomes the test's name through the lambda passed to INSTANTIATE_TEST_SUITE_P;
// fnChanges is applied to the freshly loaded table.
struct TResolveCase {
  const char* sName;
  std::function<void(TMemTable&)> fnChanges;
  std::vector<std::string> aExpected;
};

class CResolveCasesTest : public CVersionsTest,
                          public ::testing::WithParamInterface<TResolveCase> {};

TEST_P(CResolveCasesTest, HandlerGetsStatusNamesAndOldAndNewValues) {
  const TResolveCase& c = GetParam();
  EXPECT_FALSE(m_Table.Modified()) << "a loaded table starts checkpointed";
  c.fnChanges(m_Table);
  EXPECT_TRUE(m_Table.Modified());
  EXPECT_EQ(Resolved(), c.aExpected);
  EXPECT_FALSE(m_Table.Modified());
  EXPECT_TRUE(Resolved().empty()) << "a full resolve checkpoints the table";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CResolveCasesTest,
    ::testing::Values(
        TResolveCase{
            "Insert", [](TMemTable& t) { AddPerson(t, 9, "Neu"); }, {"Insert ID 9/~ NAME Neu/~"}},
        TResolveCase{"Modify",
                     [](TMemTable& t) { Rename(t, 2, "Bert"); },
                     {"Modify ID 2/2 NAME Bert/Bernd"}},
        TResolveCase{"ModifyTwiceKeepsTheCheckpointValue",
                     [](TMemTable& t) {
                       // Two posts on the same row give one Modify whose old value is still the
                       // checkpoint's "Bernd", not the intermediate "Bert".
                       Rename(t, 2, "Bert");
                       Rename(t, 2, "Bertram");
                     },
                     {"Modify ID 2/2 NAME Bertram/Bernd"}},
        TResolveCase{"Delete", [](TMemTable& t) { Remove(t, 2); }, {"Delete ID ~/2 NAME ~/Bernd"}},
        TResolveCase{"InsertThenModifyIsAnInsert",
                     [](TMemTable& t) {
                       // A row inserted since the checkpoint stays an insert when edited, and it
                       // is delivered with its latest values.
                       AddPerson(t, 9, "Neu");
                       Rename(t, 9, "Neo");
                     },
                     {"Insert ID 9/~ NAME Neo/~"}},
        TResolveCase{"InsertThenDeleteIsSkipped",
                     [](TMemTable& t) {
                       // A row that was both added and removed since the checkpoint never reaches
                       // the handler.
                       AddPerson(t, 9, "Neu");
                       Remove(t, 9);
                     },
                     {}},
        TResolveCase{"ModifyThenDeleteDeletesTheCheckpointVersion",
                     [](TMemTable& t) {
                       // The delete carries the checkpoint values, so the handler sees "Bernd" and
                       // not the unposted-to-storage "Bert".
                       Rename(t, 2, "Bert");
                       Remove(t, 2);
                     },
                     {"Delete ID ~/2 NAME ~/Bernd"}},
        TResolveCase{"SetToNull",
                     [](TMemTable& t) {
                       // Clear makes the new value null, shown as "~", while the old value stays
                       // "Carla".
                       GoTo(t, 3);
                       t.Edit();
                       t.FieldByName("NAME").Clear();
                       t.Post();
                     },
                     {"Modify ID 3/3 NAME ~/Carla"}},
        TResolveCase{"DeletesFirstThenTableOrder",
                     [](TMemTable& t) {
                       // The expected order puts both deletes first, Bernd before the old Anna
                       // although Anna stood first in the table. The remaining changes follow in
                       // table order: the new Anna, inserted at the top, and then Carlo.
                       Rename(t, 3, "Carlo");
                       t.First();
                       // Insert at the first record puts the new row before the old Anna, so two
                       // rows now carry ID 1.
                       t.Insert();
                       t.FieldByName("ID").SetAsInteger(1);
                       t.FieldByName("NAME").SetAsString("Anna neu");
                       t.Post();
                       Remove(t, 2);
                       GoTo(t, 1);  // the new Anna; the old one follows it
                       // Next moves from the new Anna to the old one, which is then deleted.
                       t.Next();
                       t.Delete();
                     },
                     {"Delete ID ~/2 NAME ~/Bernd", "Delete ID ~/1 NAME ~/Anna",
                      "Insert ID 1/~ NAME Anna neu/~", "Modify ID 3/3 NAME Carlo/Carla"}}),
    [](const ::testing::TestParamInfo<TResolveCase>& info) {
      return std::string(info.param.sName);
    });

// Resolve hands over the delete and then throws on the modify, so the insert is never reached.
// None of the changes count as written: the next resolve delivers all three again, the delete
// included.
TEST_F(CVersionsTest, HandlerExceptionLeavesTheChangesPending) {
  Rename(m_Table, 2, "Bert");
  Remove(m_Table, 1);
  AddPerson(m_Table, 9, "Neu");
  TRecordingHandler failing;
  failing.bFailOnModify = true;
  EXPECT_THROW(m_Table.Resolve(failing), EDatabaseError);
  EXPECT_EQ(failing.aRecords.size(), 2u) << "the delete, then the failing update";
  EXPECT_EQ(failing.iDone, 0);
  EXPECT_EQ(failing.iFailed, 1);
  EXPECT_TRUE(m_Table.Modified());
  EXPECT_EQ(Resolved(),
            (std::vector<std::string>{"Delete ID ~/1 NAME ~/Anna", "Modify ID 2/2 NAME Bert/Bernd",
                                      "Insert ID 9/~ NAME Neu/~"}));
}

// A throw from ResolveDone comes after every record was handed over, yet the table stays Modified.
// Only a second, successful resolve checkpoints it.
TEST_F(CVersionsTest, HandlerFinishesBeforeTheChangesCountAsWritten) {
  Rename(m_Table, 2, "Bert");
  TRecordingHandler failing;
  failing.bFailOnDone = true;
  EXPECT_THROW(m_Table.Resolve(failing), EDatabaseError);
  EXPECT_EQ(failing.iDone, 1);
  EXPECT_EQ(failing.iFailed, 1);
  EXPECT_TRUE(m_Table.Modified());

  TRecordingHandler handler;
  m_Table.Resolve(handler);
  EXPECT_EQ(handler.iDone, 1);
  EXPECT_EQ(handler.iFailed, 0);
  EXPECT_FALSE(m_Table.Modified());
}

// OldValue is the checkpoint value during the edit and after the post. CheckPoint makes the posted
// "Bert" the new old value. A row appended after that is Inserted, with null old values.
TEST_F(CVersionsTest, OldValueAndUpdateStatusOfTheCurrentRecord) {
  GoTo(m_Table, 2);
  EXPECT_EQ(m_Table.UpdateStatus(), TUpdateStatus::Unmodified);
  m_Table.Edit();
  m_Table.FieldByName("NAME").SetAsString("Bert");
  EXPECT_EQ(m_Table.FieldByName("NAME").OldValue(), TVariant("Bernd"));
  m_Table.Post();
  EXPECT_EQ(m_Table.UpdateStatus(), TUpdateStatus::Modified);
  EXPECT_EQ(m_Table.FieldByName("NAME").OldValue(), TVariant("Bernd"));
  m_Table.CheckPoint();
  EXPECT_EQ(m_Table.UpdateStatus(), TUpdateStatus::Unmodified);
  EXPECT_EQ(m_Table.FieldByName("NAME").OldValue(), TVariant("Bert"));
  m_Table.Append();
  EXPECT_EQ(m_Table.UpdateStatus(), TUpdateStatus::Inserted);
  EXPECT_TRUE(m_Table.FieldByName("ID").OldValue().IsNull());
}

// The edit is never posted by the test. Resolve still delivers it and leaves the table in
// dsBrowse.
TEST_F(CVersionsTest, PendingEditIsPostedBeforeResolving) {
  GoTo(m_Table, 1);
  m_Table.Edit();
  m_Table.FieldByName("NAME").SetAsString("Anne");
  EXPECT_EQ(Resolved(), (std::vector<std::string>{"Modify ID 1/1 NAME Anne/Anna"}));
  EXPECT_EQ(m_Table.State(), dsBrowse);
}

// Reloading, EmptyTable and Close each drop whatever changes are pending. After the reload only
// row 5 exists, which is why the next rename uses ID 5.
TEST_F(CVersionsTest, ReloadEmptyTableAndCloseDropTheChanges) {
  Rename(m_Table, 2, "Bert");
  TFakeResult result = PeopleResult({{5, "Eva"}});
  m_Table.LoadFromResult(result, TCopyMode::KeepFields);
  EXPECT_FALSE(m_Table.Modified());
  EXPECT_TRUE(Resolved().empty());
  Rename(m_Table, 5, "Eve");
  m_Table.EmptyTable();
  EXPECT_TRUE(Resolved().empty());
  AddPerson(m_Table, 6, "Fritz");
  m_Table.Close();
  EXPECT_TRUE(Resolved().empty());
}

// Without versioning a posted edit leaves the status Unmodified, and Resolve throws EDatasetError
// before calling the handler.
TEST(VersionsOff, ResolveWithoutVersioningIsRefused) {
  TMemTable table;
  TFakeResult result = PeopleResult({{1, "Anna"}});
  table.LoadFromResult(result, TCopyMode::CreateStructure);
  table.Edit();
  table.FieldByName("NAME").SetAsString("Anne");
  table.Post();
  EXPECT_EQ(table.UpdateStatus(), TUpdateStatus::Unmodified) << "no tracking without versioning";
  TRecordingHandler handler;
  EXPECT_THROW(table.Resolve(handler), EDatasetError);
  EXPECT_TRUE(handler.aRecords.empty());
}

}  // namespace
