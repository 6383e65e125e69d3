// Data sources and field data links: what a control bound to a field hears of the table, and
// how its pending value reaches the field.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeResult.h"
#include "platform/dataset/DataLink.h"
#include "platform/dataset/MemTable.h"
#include "platform/errors/Errors.h"

namespace {

// A control stand-in: shows the field's text, keeps a text of its own that it writes back.
struct TFakeControl {
  explicit TFakeControl(TDataSource& source, const std::string& sField) {
    link.OnDataChange = [this] {
      sShown = link.Field() ? link.Field()->AsString() : "<none>";
      aHeard.push_back("data:" + sShown);
    };
    link.OnEditingChange = [this] {
      aHeard.push_back(link.FieldEditing() ? "editing" : "browsing");
    };
    link.OnUpdateData = [this] { link.Field()->SetAsString(sShown); };
    link.SetDataSource(&source);
    link.SetFieldName(sField);
  }
  void Type(const std::string& s) {
    // Edit returns false when the link or field is read-only, AutoEdit is off or there is no
    // source, and then nothing is typed.
    if (!link.Edit()) return;
    sShown = s;
    // Marking the link modified is what makes Post or navigation call OnUpdateData.
    link.Modified();
  }
  TFieldDataLink link;
  std::string sShown;
  std::vector<std::string> aHeard;
};

class CDataLinksTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_Table.EnableVersioning = true;
    Load();
  }
  void Load() {
    TFakeResult result = PeopleResult({{1, "Anna"}, {2, "Bernd"}, {3, "Carla"}});
    m_Table.LoadFromResult(result, TCopyMode::CreateStructure);
  }
  TMemTable m_Table;
  // The source is declared after the table, so it is built after it and destroyed before it.
  TDataSource m_Source{&m_Table};
};

TEST_F(CDataLinksTest, AControlFollowsOpenScrollAndClose) {
  TFakeControl name(m_Source, "NAME");
  EXPECT_EQ(name.sShown, "Anna");
  m_Table.Next();
  EXPECT_EQ(name.sShown, "Bernd");
  m_Table.Last();
  EXPECT_EQ(name.sShown, "Carla");
  m_Table.Close();
  EXPECT_EQ(name.link.Field(), nullptr);
  EXPECT_EQ(name.sShown, "<none>");
  // Reloading makes new field objects, and the link finds its field again by name.
  Load();  // reloading makes new fields: the link finds its field again by name
  EXPECT_NE(name.link.Field(), nullptr);
  EXPECT_EQ(name.sShown, "Anna");
}

TEST_F(CDataLinksTest, ATypedValueIsWrittenOnPostAndOnNavigation) {
  TFakeControl name(m_Source, "NAME");
  name.Type("Anke");
  EXPECT_EQ(m_Table.State(), dsEdit);
  // The typed value reaches the field only when Post triggers the update.
  EXPECT_EQ(m_Table.FieldByName("NAME").AsString(), "Anna");  // still only in the control
  m_Table.Post();
  EXPECT_EQ(m_Table.FieldByName("NAME").AsString(), "Anke");

  m_Table.Next();
  name.Type("Berta");
  m_Table.Next();  // leaving the record writes and posts it
  m_Table.Prior();
  EXPECT_EQ(m_Table.FieldByName("NAME").AsString(), "Berta");
  EXPECT_EQ(m_Table.State(), dsBrowse);
}

TEST_F(CDataLinksTest, ResetAndCancelGiveTheFieldsValueBack) {
  TFakeControl name(m_Source, "NAME");
  name.Type("Xaver");
  // Reset drops the pending text and shows the field's value again.
  name.link.Reset();
  EXPECT_EQ(name.sShown, "Anna");
  EXPECT_FALSE(name.link.IsModified());
  m_Table.FieldByName("NAME").SetAsString("Anita");
  EXPECT_EQ(name.sShown, "Anita");  // a value set elsewhere reaches the control
  // Cancel restores the field, and the control hears the restored value.
  m_Table.Cancel();
  EXPECT_EQ(name.sShown, "Anna");
  EXPECT_EQ(name.aHeard.back(), "data:Anna");
}

TEST_F(CDataLinksTest, OnlyTheBoundFieldsChangeReachesTheControlAndItsOwnWriteDoesNotEcho) {
  TFakeControl name(m_Source, "NAME");
  name.aHeard.clear();
  m_Table.Edit();
  m_Table.FieldByName("ID").SetAsInteger(9);
  // Editing ID puts the table into edit, but the NAME control hears no data change for it.
  EXPECT_EQ(name.aHeard, std::vector<std::string>{"editing"});
  name.Type("Anja");
  name.link.UpdateRecord();
  // The control's own write through UpdateRecord produces no data change back to it.
  EXPECT_EQ(name.aHeard, std::vector<std::string>{"editing"});
  EXPECT_EQ(m_Table.FieldByName("NAME").AsString(), "Anja");
}

TEST_F(CDataLinksTest, EditIsRefusedWhenReadOnlyOrNotAutoEdit) {
  struct TCase {
    bool bLinkReadOnly, bFieldReadOnly, bAutoEdit, bEdits;
  } const aCases[] = {
      {false, false, true, true},
      {true, false, true, false},
      {false, true, true, false},
      {false, false, false, false},
  };
  for (const TCase& c : aCases) {
    // Cancel returns the table to browse, since the previous case may have left it editing.
    m_Table.Cancel();
    TFakeControl name(m_Source, "NAME");
    name.link.SetReadOnly(c.bLinkReadOnly);
    m_Table.FieldByName("NAME").ReadOnly = c.bFieldReadOnly;
    m_Source.AutoEdit = c.bAutoEdit;
    EXPECT_EQ(name.link.Edit(), c.bEdits);
    EXPECT_EQ(m_Table.State(), c.bEdits ? dsEdit : dsBrowse);
    // The defaults are restored so that each case changes only its own settings.
    m_Table.FieldByName("NAME").ReadOnly = false;
    m_Source.AutoEdit = true;
  }
}

TEST_F(CDataLinksTest, AValueThatDoesNotFitStopsThePostAndStaysPending) {
  TFakeControl id(m_Source, "ID");
  id.Type("zwei");
  // A value that does not convert stops the Post with EConvertError; the table stays in edit and
  // the text stays pending until a valid one is typed.
  EXPECT_THROW(m_Table.Post(), EConvertError);
  EXPECT_EQ(m_Table.State(), dsEdit);
  EXPECT_TRUE(id.link.IsModified());
  id.Type("2");
  m_Table.Post();
  EXPECT_EQ(m_Table.FieldByName("ID").AsInteger(), 2);
}

TEST_F(CDataLinksTest, APlainLinkHearsTheTableOpenAndClose) {
  std::vector<bool> aActive;
  TDataLink list;
  list.OnActiveChange = [&] { aActive.push_back(list.Active()); };
  list.SetDataSource(&m_Source);
  m_Table.Next();
  m_Table.Close();
  Load();
  // Attaching to an open table reports active, and Close and reload report the changes; Next adds
  // nothing.
  EXPECT_EQ(aActive, (std::vector<bool>{true, false, true}));
}

TEST_F(CDataLinksTest, WhicheverEndsFirstLeavesNoDanglingPartner) {
  auto pTable = std::make_unique<TMemTable>();
  TFakeResult result = PeopleResult({{1, "Anna"}});
  pTable->LoadFromResult(result, TCopyMode::CreateStructure);
  auto pSource = std::make_unique<TDataSource>(pTable.get());
  TFakeControl name(*pSource, "NAME");
  EXPECT_EQ(name.sShown, "Anna");
  // Destroying the table clears the source's dataset and the link's field. Destroying the source
  // clears the link's source, and Edit is then refused.
  pTable.reset();
  EXPECT_EQ(pSource->DataSet(), nullptr);
  EXPECT_EQ(name.link.Field(), nullptr);
  pSource.reset();
  EXPECT_EQ(name.link.DataSource(), nullptr);
  EXPECT_FALSE(name.link.Edit());
}

}  // namespace
