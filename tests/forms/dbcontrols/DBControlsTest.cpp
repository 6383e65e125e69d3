// The data-aware controls on a real memory table, driven by keys and focus changes as a user
// drives them (offscreen).

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "forms/QtText.h"
#include "forms/dbcontrols/DBValComboBox.h"
#include "forms/dbcontrols/QRNDBEdit.h"
#include "forms/dbcontrols/QRNDBMemo.h"
#include "forms/dbcontrols/RequiredMark.h"
#include "platform/dataset/DataLink.h"
#include "platform/dataset/MemTable.h"
#include "platform/text/Text.h"
#include "tests/forms/TypeText.h"
#include "tests/forms/dbcontrols/QtTestApp.h"
#include "tests/platform/dataset/FakeResult.h"
#include "tests/support/RecordedMessages.h"

namespace {

// The palette's Base colour is where the controls show the required-field signal, so every colour
// check in this file compares it, either against DBCONTROLS_SIGNAL_COLOUR or against the control's
// normal colour.
QColor BaseColour(const QWidget& w) { return w.palette().color(QPalette::Base); }

// Regions as PZBUNDES holds them: code, name, calendar wanted.
TFakeResult RegionResult() {
  // BEZ is 60 wide, which the long-value test relies on. The first row (BA, KALENDER "0") is the
  // current record after loading, and the tests start from it: the box shows "Nein" for it, and
  // Next moves to HH with "1".
  return TFakeResult({{"BUNDESLAND", ftString, 10, 0, 0, true},
                      {"BEZ", ftString, 60, 0, 0, false},
                      {"KALENDER", ftString, 1, 0, 0, true},
                      {"NR", ftInteger, 0, 0, 0, false}},
                     {{TVariant("BA"), TVariant("Bayern"), TVariant("0"), TVariant(1)},
                      {TVariant("HH"), TVariant("Hamburg"), TVariant("1"), TVariant(2)}});
}

// A window with a combo box, an edit and a memo on the regions table.
class CDBControlsTest : public ::testing::Test {
protected:
  // All three controls share one data source, and the edit and the memo are both bound to BEZ, so
  // a value one of them writes shows up in the other. The box's items and its values pair by
  // position: "Ja" stands for "1" and "Nein" for "0". ShowActive comes last so that focus changes
  // reach the controls as they would for a user.
  void SetUp() override {
    m_Table.EnableVersioning = true;
    TFakeResult result = RegionResult();
    m_Table.LoadFromResult(result, TCopyMode::CreateStructure);
    auto* pLayout = new QVBoxLayout(&m_Window);
    m_pCombo = new TDBValComboBox(&m_Window);
    m_pEdit = new TQRNDBEdit(&m_Window);
    m_pMemo = new TQRNDBMemo(&m_Window);
    pLayout->addWidget(m_pCombo);
    pLayout->addWidget(m_pEdit);
    pLayout->addWidget(m_pMemo);
    m_pCombo->addItems({"Ja", "Nein"});
    m_pCombo->SetValues({"1", "0"});
    m_pCombo->SetDataSource(&m_Source);
    m_pCombo->SetDataField("KALENDER");
    m_pEdit->SetDataSource(&m_Source);
    m_pEdit->SetDataField("BEZ");
    m_pMemo->SetDataSource(&m_Source);
    m_pMemo->SetDataField("BEZ");
    ShowActive(m_Window);
  }
  // Focus goes into the control first and then out to another one (the edit for the memo, the memo
  // for everything else), so the control always sees focus leave, even when it did not hold it
  // before. ProcessEvents then runs the posted events, in which the controls report a failed
  // write.
  void Leave(QWidget& control) {
    control.setFocus();
    QWidget* pOther = &control == m_pMemo ? static_cast<QWidget*>(m_pEdit) : m_pMemo;
    pOther->setFocus();
    ProcessEvents();
  }
  // The current record's value of the named field, as a string.
  std::string Field(const char* pszName) { return m_Table.FieldByName(pszName).AsString(); }

  // Declared before m_Source because m_Source is built with its address.
  TMemTable m_Table;
  TDataSource m_Source{&m_Table};
  // Owns the three controls through their parent. Because it is declared after m_Source and
  // m_Table, it and the controls are destroyed before the source and the table.
  QWidget m_Window;
  TDBValComboBox* m_pCombo = nullptr;
  TQRNDBEdit* m_pEdit = nullptr;
  TQRNDBMemo* m_pMemo = nullptr;
  // Its Texts() are the messages the error tests count.
  CRecordedMessages m_Messages;
};

// Each row checks the rule itself and then three fresh controls. Required and blank signals, and
// tabs and line breaks count as blank. With RequiredGtZero, any text that is not above zero also
// signals: "abc", "0" and "-3" do, "5" does not. A field that is not required never signals.
TEST(RequiredMark, SignalColourTable) {
  struct TCase {
    bool bRequired, bGtZero;
    const char* pszText;
    bool bSignal;
  } const aCases[] = {
      {true, false, "   ", true}, {true, false, "\t\r\n", true}, {true, false, "abc", false},
      {true, true, "abc", true},  {true, true, "0", true},       {true, true, "-3", true},
      {true, true, "5", false},   {false, false, "", false},     {false, true, "   ", false},
      {false, true, "0", false},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(std::string("text '") + c.pszText + "'");
    EXPECT_EQ(GRequiredSignal(c.pszText, c.bRequired, c.bGtZero), c.bSignal);
    TQRNDBEdit edit;
    TQRNDBMemo memo;
    TDBValComboBox combo;
    const QColor clNormal = BaseColour(edit);
    // The edit's expectation uses the colour the edit had before it was set up; the memo and the
    // box are compared with their own NormalColour below.
    const QColor clExpected = c.bSignal ? DBCONTROLS_SIGNAL_COLOUR : clNormal;
    edit.RequiredField = memo.RequiredField = combo.RequiredField = c.bRequired;
    edit.RequiredGtZero = memo.RequiredGtZero = combo.RequiredGtZero = c.bGtZero;
    edit.setText(c.pszText);
    memo.setPlainText(c.pszText);
    combo.setEditText(c.pszText);
    edit.Change();  // the text may equal the start text, which changes nothing
    memo.Change();
    // The box has no Change(), so its colour is brought up to date directly.
    combo.UpdateColor();
    EXPECT_EQ(BaseColour(edit), clExpected);
    EXPECT_EQ(BaseColour(memo), c.bSignal ? DBCONTROLS_SIGNAL_COLOUR : memo.NormalColour());
    EXPECT_EQ(BaseColour(combo), c.bSignal ? DBCONTROLS_SIGNAL_COLOUR : combo.NormalColour());
  }
  // The signal colour is pinned to this exact value.
  EXPECT_EQ(DBCONTROLS_SIGNAL_COLOUR, QColor(185, 209, 234));
}

// A Base colour set on the palette from outside does not stick: once the required state is worked
// out, both the shown colour and NormalColour are the class default again, not yellow.
TEST(RequiredMark, AColourChosenLaterGivesWayToTheClassDefault) {
  TQRNDBEdit edit;
  const QColor clDefault = BaseColour(edit);
  QPalette palette = edit.palette();
  palette.setColor(QPalette::Base, Qt::yellow);
  edit.setPalette(palette);
  edit.RequiredField = true;
  edit.setText("Bayern");
  EXPECT_EQ(BaseColour(edit), clDefault);
  EXPECT_EQ(edit.NormalColour(), clDefault);
}

// Up moves from "Nein" to "Ja", and that change alone puts the table in edit state. After Post the
// field holds "1". Moving to HH and back shows that the box follows the record and that BA kept
// the posted value.
TEST_F(CDBControlsTest, AYesNoBoxShowsAndStoresOneAndZero) {
  EXPECT_EQ(m_pCombo->currentText(), "Nein");  // BA: "0"
  m_pCombo->setFocus();
  QTest::keyClick(m_pCombo, Qt::Key_Up);
  EXPECT_EQ(m_pCombo->currentText(), "Ja");
  EXPECT_EQ(m_Table.State(), dsEdit);
  m_Table.Post();
  EXPECT_EQ(Field("KALENDER"), "1");
  m_Table.Next();
  EXPECT_EQ(m_pCombo->currentText(), "Ja");  // HH: "1"
  m_Table.Prior();
  EXPECT_EQ(m_pCombo->currentText(), "Ja");
}

// A text that matches no item is not written as it stands: on leaving, the field becomes null and
// the box shows no item at all (index -1).
TEST_F(CDBControlsTest, ATextThatIsNoItemClearsTheFieldOnLeaving) {
  m_pCombo->setFocus();
  m_pCombo->lineEdit()->selectAll();
  QTest::keyClicks(m_pCombo, "Vielleicht");
  Leave(*m_pCombo);
  EXPECT_TRUE(m_Table.FieldByName("KALENDER").IsNull());
  EXPECT_EQ(m_pCombo->currentText(), "");
  EXPECT_EQ(m_pCombo->currentIndex(), -1);
}

// The completion keeps the case typed so far, so "j" gives "ja". Leaving settles on the item's own
// spelling and writes its value.
TEST_F(CDBControlsTest, TypingCompletesAnItem) {
  m_pCombo->setFocus();
  m_pCombo->lineEdit()->selectAll();
  QTest::keyClicks(m_pCombo, "j");
  EXPECT_EQ(m_pCombo->currentText(), "ja");  // completed, in the case typed so far
  Leave(*m_pCombo);
  EXPECT_EQ(m_pCombo->currentText(), "Ja");
  EXPECT_EQ(Field("KALENDER"), "1");
}

// Escape undoes the typed text in the edit and the Up in the box, so the Post that follows writes
// BA's old values back unchanged.
TEST_F(CDBControlsTest, EscapeGivesTheFieldsValueBack) {
  m_pEdit->setFocus();
  m_pEdit->selectAll();
  QTest::keyClicks(m_pEdit, "Franken");
  EXPECT_EQ(m_pEdit->text(), "Franken");
  QTest::keyClick(m_pEdit, Qt::Key_Escape);
  EXPECT_EQ(m_pEdit->text(), "Bayern");
  m_pCombo->setFocus();
  QTest::keyClick(m_pCombo, Qt::Key_Up);
  QTest::keyClick(m_pCombo, Qt::Key_Escape);
  EXPECT_EQ(m_pCombo->currentText(), "Nein");
  m_Table.Post();
  EXPECT_EQ(Field("BEZ"), "Bayern");
  EXPECT_EQ(Field("KALENDER"), "0");
}

// The memo's line break is stored as "\r\n": End, Return and "Stadt" on "Hamburg" give
// "Hamburg\r\nStadt".
TEST_F(CDBControlsTest, EditAndMemoWriteTheirTextAndFollowTheRecord) {
  m_pEdit->setFocus();
  m_pEdit->selectAll();
  QTest::keyClicks(m_pEdit, "Freistaat Bayern");
  Leave(*m_pEdit);
  EXPECT_EQ(Field("BEZ"), "Freistaat Bayern");
  EXPECT_EQ(m_pMemo->toPlainText(), "Freistaat Bayern");  // the field change reached the memo
  m_Table.Next();
  EXPECT_EQ(m_pEdit->text(), "Hamburg");
  m_pMemo->setFocus();
  QTest::keyClick(m_pMemo, Qt::Key_End);
  QTest::keyClick(m_pMemo, Qt::Key_Return);
  QTest::keyClicks(m_pMemo, "Stadt");
  Leave(*m_pMemo);
  EXPECT_EQ(Field("BEZ"), "Hamburg\r\nStadt");
}

// BEZ is 60 wide; a database that does not enforce the width may hold more. The edit shows such a
// value whole and from its start, and typing in it keeps every character; a value that fits the
// column still stops the typing at the column's width.
TEST_F(CDBControlsTest, AValueLongerThanItsColumnIsShownWholeAndKeptWhole) {
  // The value is put into the table directly, past the controls, so the edit has to display more
  // than the column's 60 characters.
  const std::string sLong =
      "Region mit einem Namen, der breiter ist als die Spalte BEZ der Tabelle";
  ASSERT_GT(sLong.size(), 60u);
  m_Table.Edit();
  m_Table.FieldByName("BEZ").SetAsString(sLong);
  m_Table.Post();
  EXPECT_EQ(GFromQString(m_pEdit->text()), sLong);
  // The edit shows the value from its start, not scrolled to its end.
  EXPECT_EQ(m_pEdit->cursorPosition(), 0);
  m_pEdit->setFocus();
  // Home, Delete and "R" swap the leading 'R' for an 'R'. Leaving then writes a text of the same
  // length, which has to come back whole and not cut to 60.
  QTest::keyClick(m_pEdit, Qt::Key_Home);
  QTest::keyClick(m_pEdit, Qt::Key_Delete);
  QTest::keyClicks(m_pEdit, "R");
  Leave(*m_pEdit);
  EXPECT_EQ(Field("BEZ"), sLong);

  // HH's value fits the column, so typing 70 characters there stops at 60.
  m_Table.Next();
  m_pEdit->setFocus();
  m_pEdit->selectAll();
  QTest::keyClicks(m_pEdit, QString(70, 'x'));
  Leave(*m_pEdit);
  EXPECT_EQ(Field("BEZ"), std::string(60, 'x'));
}

// Characters outside Windows-1252 would be stored as "?": typed ones are refused one by one,
// a paste that holds any is refused whole, and the field says which characters it refused.
TEST_F(CDBControlsTest, CharactersThatCannotBeStoredAreRefusedAndNamed) {
  // ó is in Windows-1252, while Ł, ź and ✓ are not. Typed, each character is judged on its own, so
  // "ó", "d" and the blank get in, and the refusal expected afterwards names only ✓, the last one
  // refused. Pasted, the whole text is refused, and the refusal names all three, separated by
  // blanks.
  const QString sRefused = QString::fromUtf8("Diese Zeichen können nicht gespeichert werden: ");
  struct TCase {
    const char* pszName;
    QWidget* pControl;
    bool bPaste;
    const char* pszAdded;  // what the control's text gained, and so the field on leaving
    const char* pszRefusal;
  };
  const TCase aCases[] = {
      {"edit, typed", m_pEdit, false, "ód ", "✓"},
      {"edit, pasted", m_pEdit, true, "", "Ł ź ✓"},
      {"memo, typed", m_pMemo, false, "ód ", "✓"},
      {"memo, pasted", m_pMemo, true, "", "Ł ź ✓"},
  };
  const auto TextOf = [this](const QWidget* pControl) {
    return pControl == m_pEdit ? m_pEdit->text() : m_pMemo->toPlainText();
  };
  // The cases run one after another on the same record. Since the edit and the memo share BEZ,
  // each case takes its starting text afresh rather than assuming it.
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszName);
    c.pControl->setFocus();
    const QString sBefore = TextOf(c.pControl);
    // The cursor goes to the end so that what gets added is appended after sBefore; in the memo,
    // Ctrl+End reaches the end of the whole text.
    if (c.pControl == m_pEdit)
      m_pEdit->end(false);
    else
      QTest::keyClick(m_pMemo, Qt::Key_End, Qt::ControlModifier);
    // Clears a refusal left by an earlier case, so that the expectation below sees only this
    // case's refusal.
    TakeShownRefusal();
    if (c.bPaste)
      PasteText(c.pControl, QString::fromUtf8("Łódź ✓"));
    else
      TypeText(c.pControl, QString::fromUtf8("Łódź ✓"));
    EXPECT_EQ(TakeShownRefusal(), sRefused + QString::fromUtf8(c.pszRefusal));
    const QString sAfter = sBefore + QString::fromUtf8(c.pszAdded);
    EXPECT_EQ(TextOf(c.pControl), sAfter);
    Leave(*c.pControl);
    EXPECT_EQ(Field("BEZ"), GFromQString(sAfter));
  }
}

// With the table closed, typed keys change neither the edit nor the box.
TEST_F(CDBControlsTest, WithoutATableNoKeyChangesTheText) {
  m_Table.Close();
  m_pEdit->setFocus();
  QTest::keyClicks(m_pEdit, "abc");
  EXPECT_EQ(m_pEdit->text(), "");
  m_pCombo->setFocus();
  QTest::keyClicks(m_pCombo, "abc");
  EXPECT_EQ(m_pCombo->currentText(), "");
}

// With NoNullColumn, an emptied box does not write null: leaving it selects the first item, "Ja",
// and writes "1".
TEST_F(CDBControlsTest, NoNullColumnSelectsTheFirstItemOnLeavingAnEmptyBox) {
  m_pCombo->NoNullColumn = true;
  m_pCombo->setFocus();
  m_pCombo->lineEdit()->selectAll();
  QTest::keyClick(m_pCombo, Qt::Key_Delete);
  EXPECT_EQ(m_pCombo->currentText(), "");
  Leave(*m_pCombo);
  EXPECT_EQ(m_pCombo->currentText(), "Ja");
  EXPECT_EQ(Field("KALENDER"), "1");
}

// A value that no item stands for leaves no item selected, but Value still holds it.
// GetButtonValue counts from 0 over the values {"1", "0"}, so 1 gives "0", and 2, which is past
// the end, gives "".
TEST_F(CDBControlsTest, SetValueSelectsTheItemStandingForTheValueOrNone) {
  m_pCombo->SetValue("1");
  EXPECT_EQ(m_pCombo->currentText(), "Ja");
  EXPECT_EQ(m_Table.State(), dsEdit);
  m_pCombo->SetValue("7");
  EXPECT_EQ(m_pCombo->currentIndex(), -1);
  EXPECT_EQ(m_pCombo->Value(), "7");
  EXPECT_EQ(m_pCombo->GetButtonValue(1), "0");
  EXPECT_EQ(m_pCombo->GetButtonValue(2), "");
}

TEST_F(CDBControlsTest, AFailedWriteKeepsTheFocusAndShowsTheError) {
  // "zwei" cannot be written into the integer field NR.
  m_pEdit->SetDataField("NR");  // an integer field
  m_pEdit->setFocus();
  m_pEdit->selectAll();
  QTest::keyClicks(m_pEdit, "zwei");
  Leave(*m_pEdit);
  // The failed write keeps the focus in the edit, shows one message naming the text, and leaves
  // the table in edit state.
  EXPECT_TRUE(m_pEdit->hasFocus());
  ASSERT_EQ(m_Messages.Texts().size(), 1u);
  EXPECT_NE(m_Messages.Texts()[0].find("zwei"), std::string::npos) << m_Messages.Texts()[0];
  EXPECT_EQ(m_Table.State(), dsEdit);

  QTest::keyClicks(m_pEdit, "2");  // the text was selected: the digit replaces it
  Leave(*m_pEdit);
  EXPECT_FALSE(m_pEdit->hasFocus());
  EXPECT_EQ(Field("NR"), "2");

  // A box whose Values are empty writes its text, so "x" fails on NR in the same way and adds a
  // second message.
  TDBValComboBox& combo = *m_pCombo;  // a box without Values writes its text
  combo.SetValues({});
  combo.SetDataField("NR");
  combo.setFocus();
  combo.lineEdit()->selectAll();
  QTest::keyClicks(&combo, "x");
  Leave(combo);
  EXPECT_TRUE(combo.hasFocus());
  EXPECT_EQ(m_Messages.Texts().size(), 2u);
}

// Cp1252 puts the names into the encoding the table holds, while the box shows them as Qt strings.
// Each round unbinds with nullptr before the next one binds again.
TEST_F(CDBControlsTest, ALookupTableFillsItemsAndValues) {
  TMemTable list;
  TFakeResult result({{"KUERZEL", ftString, 10, 0, 0, true}, {"NAME", ftString, 30, 0, 0, false}},
                     {{TVariant("1"), TVariant(Cp1252("gewünscht"))},
                      {TVariant("0"), TVariant(Cp1252("nicht gewünscht"))}});
  list.LoadFromResult(result, TCopyMode::CreateStructure);
  TDataSource listSource(&list);
  for (const bool bNoNull : {false, true}) {
    SCOPED_TRACE(bNoNull ? "NoNullColumn" : "with empty entry");
    m_pCombo->NoNullColumn = bNoNull;
    m_pCombo->KeyField = "KUERZEL";
    m_pCombo->ListField = "NAME";
    m_pCombo->SetListSource(&listSource);  // binding to an open table fills at once
    const QStringList slItems = [&] {
      QStringList sl;
      for (int i = 0; i < m_pCombo->count(); ++i) sl << m_pCombo->itemText(i);
      return sl;
    }();
    // Without NoNullColumn, an empty first entry with the value "" comes before the table's rows.
    const QStringList slExpected = bNoNull ? QStringList{"gewünscht", "nicht gewünscht"}
                                           : QStringList{"", "gewünscht", "nicht gewünscht"};
    EXPECT_EQ(slItems, slExpected);
    EXPECT_EQ(m_pCombo->Values(), bNoNull ? QStringList({"1", "0"}) : QStringList({"", "1", "0"}));
    // Filling reads the list table through to its end.
    EXPECT_TRUE(list.Eof());
    m_pCombo->SetListSource(nullptr);
  }
  // Without KeyField and ListField the first two fields serve; the box refills when the
  // list table opens again.
  m_pCombo->KeyField.clear();
  m_pCombo->SetListSource(&listSource);
  list.Close();
  list.Open();  // open and empty
  EXPECT_EQ(m_pCombo->count(), 0);
  EXPECT_TRUE(m_pCombo->Values().isEmpty());
}

// The field is emptied through the table before the controls exist. The signal appears as soon as
// they are bound, with nothing typed.
TEST_F(CDBControlsTest, AnEmptyMandatoryFieldIsMarkedAsSoonAsItIsShown) {
  m_Table.Edit();
  m_Table.FieldByName("BEZ").Clear();
  m_Table.Post();
  TQRNDBEdit edit;
  TQRNDBMemo memo;
  edit.RequiredField = memo.RequiredField = true;
  for (TFieldBinding* pControl : std::initializer_list<TFieldBinding*>{&edit, &memo}) {
    pControl->SetDataSource(&m_Source);
    pControl->SetDataField("BEZ");
  }
  EXPECT_EQ(BaseColour(edit), DBCONTROLS_SIGNAL_COLOUR);
  EXPECT_EQ(BaseColour(memo), DBCONTROLS_SIGNAL_COLOUR);
}

// Destroying the source unbinds the control, so both DataSource() and Field() become null rather
// than pointing at the destroyed source.
TEST_F(CDBControlsTest, ADataSourceThatEndsIsNoLongerTheControlsSource) {
  auto pSource = std::make_unique<TDataSource>(&m_Table);
  TDBValComboBox combo;
  combo.SetDataSource(pSource.get());
  combo.SetDataField("KALENDER");
  EXPECT_NE(combo.Field(), nullptr);
  pSource.reset();
  EXPECT_EQ(combo.DataSource(), nullptr);
  EXPECT_EQ(combo.Field(), nullptr);
}

}  // namespace
