// TQRNkbmMemTable: the command text, the five lists, and the attachment of the change writer.

#include "db/QRNkbmMemTable.h"
#include "db/SqlLayer.h"
#include "platform/errors/Errors.h"
#include "tests/db/DbTestSupport.h"

namespace {

class CRecordingHandler : public TDeltaHandlerBase {
public:
  void InsertRecord(const TDeltaRecord& record) override {
    aSeen.push_back("insert " + Describe(record));
  }
  void ModifyRecord(const TDeltaRecord& record) override {
    aSeen.push_back("modify " + Describe(record));
  }
  void DeleteRecord(const TDeltaRecord& record) override {
    aSeen.push_back("delete " + Describe(record));
  }
  std::vector<std::string> aSeen;

private:
  static std::string Describe(const TDeltaRecord& record) {
    std::string s;
    for (const TDeltaField& f : record.aFields)
      s += f.sName + "=" + f.vOldValue.AsString() + ">" + f.vValue.AsString() + ";";
    return s;
  }
};

// A table whose change writer is the recorder, to see that EnableDelta uses the attachment
// point.
class CTableWithRecorder : public TQRNkbmMemTable {
public:
  int iCreated = 0;
  CRecordingHandler* pHandler = nullptr;

protected:
  std::unique_ptr<TDeltaHandlerBase> CreateDeltaHandler() override {
    ++iCreated;
    auto p = std::make_unique<CRecordingHandler>();
    pHandler = p.get();
    return p;
  }
};

class CMemTableTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    ConnectEmbedded();
  }
};

}  // namespace

TEST(QRNkbmMemTable, StartsEmpty) {
  TQRNkbmMemTable table;
  EXPECT_EQ(table.GetCommandText(), "");
  EXPECT_EQ(table.GetDeltaTable(), "");
  EXPECT_FALSE(table.GetDeltaLog());
  EXPECT_FALSE(table.GetIsKeyFieldLfd());
  EXPECT_FALSE(table.EnableVersioning);
  EXPECT_EQ(table.GetLogKeyFields().Count() + table.GetDeltaKeyFields().Count() +
                table.GetDeltaUpdateFields().Count() + table.GetDeltaNoUpdateFields().Count() +
                table.GetDeltaAlwaysUpdateFields().Count(),
            0);
  EXPECT_EQ(table.DeltaHandler(), nullptr);
}

TEST(QRNkbmMemTable, ListsAreCopiedAndCompareWithoutCase) {
  TQRNkbmMemTable table;
  TStringList slKeys;
  slKeys.Add("LFD");
  slKeys.Add("PNR");
  for (auto [pSet, pGet] : std::vector<std::pair<void (TQRNkbmMemTable::*)(const TStringList&),
                                                 TStringList& (TQRNkbmMemTable::*)()>>{
           {&TQRNkbmMemTable::SetLogKeyFields, &TQRNkbmMemTable::GetLogKeyFields},
           {&TQRNkbmMemTable::SetDeltaKeyFields, &TQRNkbmMemTable::GetDeltaKeyFields},
           {&TQRNkbmMemTable::SetDeltaUpdateFields, &TQRNkbmMemTable::GetDeltaUpdateFields},
           {&TQRNkbmMemTable::SetDeltaNoUpdateFields, &TQRNkbmMemTable::GetDeltaNoUpdateFields},
           {&TQRNkbmMemTable::SetDeltaAlwaysUpdateFields,
            &TQRNkbmMemTable::GetDeltaAlwaysUpdateFields}}) {
    (table.*pSet)(slKeys);
    TStringList& slOwn = (table.*pGet)();
    EXPECT_NE(&slOwn, &slKeys);
    ASSERT_EQ(slOwn.Count(), 2);
    EXPECT_EQ(slOwn.IndexOf("lfd"), 0);
    (table.*pSet)(slOwn);  // setting its own list keeps it
    EXPECT_EQ(slOwn.Count(), 2);
  }
  slKeys.Add("KTONR");
  EXPECT_EQ(table.GetDeltaKeyFields().Count(), 2);
}

TEST(QRNkbmMemTable, EnableDeltaUsesTheAttachmentPoint) {
  CTableWithRecorder table;
  table.EnableDelta();
  EXPECT_EQ(table.iCreated, 1);
  EXPECT_TRUE(table.EnableVersioning);
  ASSERT_NE(table.DeltaHandler(), nullptr);
  EXPECT_EQ(table.DeltaHandler(), table.pHandler);

  table.AddField("LFD", ftInteger);
  table.AddField("BEZ", ftString, 20);
  table.Open();
  table.Append();
  table.FieldByName("LFD").SetAsInteger(1);
  table.FieldByName("BEZ").SetAsString("a");
  table.Post();
  EXPECT_TRUE(table.ApplyDelta());
  EXPECT_EQ(table.pHandler->aSeen, (std::vector<std::string>{"insert LFD=>1;BEZ=>a;"}));
  EXPECT_FALSE(table.Modified());
}

TEST(QRNkbmMemTable, WithoutEnableDeltaEditsAreNotWritten) {
  TQRNkbmMemTable table;
  EXPECT_EQ(table.DeltaHandler(), nullptr);
  EXPECT_FALSE(table.ApplyDelta());
}

TEST_F(CMemTableTest, SqlOpenRemembersTheTextAlsoWhenItFails) {
  TQRNkbmMemTable table;
  table.SqlOpen("select * from DUAL");
  EXPECT_EQ(table.GetCommandText(), "select * from DUAL");
  EXPECT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.FieldByName("DUMMY").AsString(), "X");

  std::string sError;
  table.SqlOpen("select * from NOSUCHTABLE", true, true, &sError);
  EXPECT_EQ(table.GetCommandText(), "select * from NOSUCHTABLE");
  EXPECT_FALSE(sError.empty());
  EXPECT_THROW(table.SqlOpen("selec nothing", true, false), Exception);
  EXPECT_EQ(table.GetCommandText(), "selec nothing");
}
