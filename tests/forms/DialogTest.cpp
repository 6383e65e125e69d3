/*
 * Checks the dialog base class TDialog: how it collects and translates its controls' texts, where
 * it offers renaming of labels, how it builds the caption, how Enter and the arrow keys move
 * focus, and how it places and sizes the window. Each dialog here adds all its controls and then
 * calls Loaded(). Translations are added to g_slTranslation before a dialog is built, and the
 * tests read the translated texts right after construction, so the order matters. The database
 * tests connect an embedded database and go through the WPOS_ configuration entries named after
 * the caption "Testdialog", the audit table GLLOG and the translation files in g_sStartDir.
 */
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

#include "common/Globals.h"
#include "common/Translation.h"
#include "config/ConfigTable.h"
#include "forms/Dialog.h"
#include "forms/DialogComponents.h"
#include "forms/Eingabe.h"
#include "forms/QtText.h"
#include "forms/Rights.h"
#include "log/GlobalMessageBox.h"
#include "platform/datetime/DateTime.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"
#include "tests/forms/QtTestSupport.h"

namespace {

// A dialog with one control of each kind the tests need, in this order: a label that keeps
// its text (Tag -1), a speed button with caption and hint, a label, a check box, an edit, a
// rich edit and a button.
class TTestDialog : public TDialog {
public:
  // When a design size is given, the window is resized before Loaded().
  // SizeableDialogNeverReopensBelowItsDesignSize expects this size as the floor when a smaller
  // saved size is read.
  explicit TTestDialog(bool bSizeable = false, int iDesignWidth = 0, int iDesignHeight = 0)
      : TDialog("Testdialog", bSizeable) {
    setObjectName("TestDialog");
    Produkt = Add(new QLabel("Velqor", this), "LabelProdukt");
    // A Tag of -1 marks a label whose text stays the same in every language. It also offers
    // neither renaming by double click nor a context menu (see
    // RenameIsOfferedForLabelsAndCheckBoxesButNotForTagMinusOne).
    Produkt->setProperty(TAG_PROPERTY, -1);
    Suchen = Add(new QToolButton(this), "SpeedButtonSuchen");
    Suchen->setText("Suchen");
    // The tool tip is collected as a second entry under the same object name, right after the
    // button's caption.
    Suchen->setToolTip("Mitarbeiter suchen");
    Name = Add(new QLabel("Name", this), "LabelName");
    Aktiv = Add(new QCheckBox("Aktiv", this), "CheckBoxAktiv");
    Edit = Add(new QLineEdit(this), "Edit1");
    Rich = Add(new QTextEdit(this), "RichEdit1");
    Ok = Add(new QPushButton("OK", this), "ButtonOk");
    if (iDesignWidth > 0) resize(iDesignWidth, iDesignHeight);
    Loaded();
  }

  QLabel* Produkt;
  QToolButton* Suchen;
  QLabel* Name;
  QCheckBox* Aktiv;
  QLineEdit* Edit;
  QTextEdit* Rich;
  QPushButton* Ok;

private:
  template <typename T>
  T* Add(T* pWidget, const char* pszName) {
    pWidget->setObjectName(pszName);
    // The first call creates the vertical layout and later calls reuse it. Controls are therefore
    // created and laid out in the same order, which the Enter and Up/Down tests rely on as the
    // focus order.
    if (layout() == nullptr) new QVBoxLayout(this);
    layout()->addWidget(pWidget);
    return pWidget;
  }
};

// Assigned to g_pfnCtrlShiftDown to report Ctrl+Shift as held while a dialog is built.
bool CtrlShiftHeld() { return true; }

class CDialogTest : public ::testing::Test {};

TEST_F(CDialogTest, TextsAreCollectedInComponentOrderAndTranslatedInStep) {
  g_slTranslation.Add("Testdialog=Test dialog");
  g_slTranslation.Add("Velqor=Qorvel");
  g_slTranslation.Add("Suchen=Search");
  g_slTranslation.Add("Mitarbeiter suchen=Find employee");
  g_slTranslation.Add("Name=Surname");
  g_slTranslation.Add("Aktiv=Active");
  TTestDialog dialog;

  // The dialog's own caption comes first, then the rename menu item "PopupMenuUmbenennen", then
  // the controls in creation order. The tool button gives two entries (caption and hint). The line
  // edit and the rich edit give none, so the list has 8 entries for 7 controls plus the form.
  const std::vector<std::pair<std::string, std::string>> aExpected = {
      {"TestDialog", "Testdialog"},
      {"PopupMenuUmbenennen", "Umbenennen"},
      {"LabelProdukt", "Velqor"},
      {"SpeedButtonSuchen", "Suchen"},
      {"SpeedButtonSuchen", "Mitarbeiter suchen"},
      {"LabelName", "Name"},
      {"CheckBoxAktiv", "Aktiv"},
      {"ButtonOk", "OK"}};
  ASSERT_EQ(dialog.m_slTexts.Count(), static_cast<int>(aExpected.size()));
  for (size_t i = 0; i < aExpected.size(); ++i) {
    EXPECT_EQ(dialog.m_slNames[static_cast<int>(i)], aExpected[i].first) << i;
    EXPECT_EQ(dialog.m_slTexts[static_cast<int>(i)], aExpected[i].second) << i;
  }
  // The translated caption is followed by one space and DIALOG_VERSION_TEXT.
  EXPECT_EQ(dialog.Caption(), std::string("Test dialog ") + DIALOG_VERSION_TEXT);
  EXPECT_EQ(dialog.Produkt->text(), "Velqor") << "Tag -1 keeps the text in every language";
  EXPECT_EQ(dialog.Suchen->text(), "Search");
  EXPECT_EQ(dialog.Suchen->toolTip(), "Find employee");
  EXPECT_EQ(dialog.Name->text(), "Surname") << "the hint's entry keeps later texts in step";
  EXPECT_EQ(dialog.Aktiv->text(), "Active");
}

TEST_F(CDialogTest, GridColumnsRadioGroupItemsAndTabPagesAreTranslated) {
  g_slTranslation.Add("Datum=Date");
  g_slTranslation.Add("Gehen=Leave");
  g_slTranslation.Add("Zeitmodell=Time model");
  g_slTranslation.Add("Schicht=Shift");
  g_slTranslation.Add("Allgemein=General");
  // A local dialog with the three kinds of controls whose texts are not a single text property.
  // VCL_CLASS_PROPERTY marks the group box as a radio group and the page as a tab sheet, which the
  // expected texts show are collected with their items and tab title.
  class TKindsDialog : public TDialog {
  public:
    TKindsDialog() : TDialog("Arten") {
      setObjectName("KindsDialog");
      auto* pLayout = new QVBoxLayout(this);
      Grid = new QTableWidget(1, 2, this);
      Grid->setObjectName("DBGrid1");
      Grid->setHorizontalHeaderLabels({"Datum", "Gehen"});
      Group = new QGroupBox("Zeitmodell", this);
      Group->setObjectName("DBRadioGroup1");
      Group->setProperty(VCL_CLASS_PROPERTY, "TDBRadioGroup");
      auto* pGroupLayout = new QVBoxLayout(Group);
      for (const char* psz : {"Gleitzeit", "Schicht"})
        pGroupLayout->addWidget(new QRadioButton(psz, Group));
      Tabs = new QTabWidget(this);
      auto* pPage = new QWidget;
      pPage->setObjectName("TabSheet1");
      pPage->setProperty(VCL_CLASS_PROPERTY, "TTabSheet");
      Tabs->addTab(pPage, "Allgemein");
      pLayout->addWidget(Grid);
      pLayout->addWidget(Group);
      pLayout->addWidget(Tabs);
      Loaded();
    }
    QTableWidget* Grid;
    QGroupBox* Group;
    QTabWidget* Tabs;
  } dialog;
  // The order is: caption, rename item, header labels by column, group title, then each radio
  // item, then the tab's title.
  const std::vector<std::string> aTexts = {"Arten",      "Umbenennen", "Datum",   "Gehen",
                                           "Zeitmodell", "Gleitzeit",  "Schicht", "Allgemein"};
  ASSERT_EQ(dialog.m_slTexts.Count(), static_cast<int>(aTexts.size()))
      << "nothing of the tab bar's own scroll buttons";
  for (size_t i = 0; i < aTexts.size(); ++i)
    EXPECT_EQ(dialog.m_slTexts[static_cast<int>(i)], aTexts[i]);
  EXPECT_EQ(dialog.Grid->horizontalHeaderItem(0)->text(), "Date");
  EXPECT_EQ(dialog.Grid->horizontalHeaderItem(1)->text(), "Leave");
  EXPECT_EQ(dialog.Group->title(), "Time model");
  const QList<QRadioButton*> aItems = dialog.Group->findChildren<QRadioButton*>();
  ASSERT_EQ(aItems.size(), 2);
  // "Gleitzeit" has no translation entry, so it is kept as written while its neighbour "Schicht"
  // is translated.
  EXPECT_EQ(aItems[0]->text(), "Gleitzeit");
  EXPECT_EQ(aItems[1]->text(), "Shift");
  EXPECT_EQ(dialog.Tabs->tabText(0), "General");
}

// The label offers both double-click renaming and a context menu. The check box offers only the
// context menu. The button and the Tag -1 label offer neither.
TEST_F(CDialogTest, RenameIsOfferedForLabelsAndCheckBoxesButNotForTagMinusOne) {
  TTestDialog dialog;
  EXPECT_FALSE(dialog.Produkt->property("renameByDoubleClick").toBool());
  EXPECT_NE(dialog.Produkt->contextMenuPolicy(), Qt::CustomContextMenu);
  EXPECT_TRUE(dialog.Name->property("renameByDoubleClick").toBool());
  EXPECT_EQ(dialog.Name->contextMenuPolicy(), Qt::CustomContextMenu);
  EXPECT_FALSE(dialog.Aktiv->property("renameByDoubleClick").toBool());
  EXPECT_EQ(dialog.Aktiv->contextMenuPolicy(), Qt::CustomContextMenu);
  EXPECT_NE(dialog.Ok->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(CDialogTest, CaptionCarriesTheVersionUnlessDiagnosticModeAndCtrlShift) {
  struct TCase {
    bool bDiagnose;
    bool bCtrlShift;
    const char* pszCaption;
  };
  // The version is dropped only when diagnostic mode and Ctrl+Shift coincide; any one of them
  // alone keeps it.
  const TCase aCases[] = {{false, false, "Testdialog 4.1.1.71 14"},
                          {false, true, "Testdialog 4.1.1.71 14"},
                          {true, false, "Testdialog 4.1.1.71 14"},
                          {true, true, "Testdialog"}};
  for (const TCase& c : aCases) {
    // Both globals are set before the dialog is built, because the caption is fixed during
    // construction.
    g_Qalmo.diagnosemodus = c.bDiagnose;
    g_pfnCtrlShiftDown = c.bCtrlShift ? CtrlShiftHeld : [] { return false; };
    TTestDialog dialog;
    EXPECT_EQ(dialog.Caption(), c.pszCaption) << c.bDiagnose << c.bCtrlShift;
  }
}

// Enter in a line edit moves focus to the next control, here the rich edit. In the rich edit,
// Enter inserts a line break and Up moves within the text, so focus stays put.
TEST_F(CDialogTest, EnterMovesOnFromAnEditButStaysInARichEdit) {
  TTestDialog dialog;
  Activate(dialog);
  dialog.Edit->setFocus();
  QTest::keyClick(dialog.Edit, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), dialog.Rich);
  QTest::keyClick(dialog.Rich, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), dialog.Rich);
  EXPECT_EQ(dialog.Rich->toPlainText(), "\n") << "the rich edit got its Enter";
  QTest::keyClick(dialog.Rich, Qt::Key_Up);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), dialog.Rich);
}

TEST_F(CDialogTest, UpAndDownMoveBetweenFields) {
  TTestDialog dialog;
  Activate(dialog);
  dialog.Edit->setFocus();
  QTest::keyClick(dialog.Edit, Qt::Key_Up);
  QCoreApplication::processEvents();
  // Up from the edit goes to the control created just before it, the check box. The labels before
  // that are not in the way because Aktiv is nearer.
  EXPECT_EQ(QApplication::focusWidget(), dialog.Aktiv);
  QTest::keyClick(dialog.Aktiv, Qt::Key_Down);
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), dialog.Edit);
}

TEST_F(CDialogTest, EscapeClosesEvenWithKeyNavigationOff) {
  TTestDialog dialog;
  // Set before ShowModal. The callback drives the dialog while ShowModal runs, so the dialog is
  // already open when Down and Escape arrive.
  dialog.m_bNoKeyNavigation = 1;
  OnNextModal([&](QWidget*) {
    dialog.Edit->setFocus();
    QTest::keyClick(dialog.Edit, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit) << "no key navigation";
    QTest::keyClick(dialog.Edit, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.ShowModal(), MR_CANCEL);
}

TEST_F(CDialogTest, WithoutAConnectionTheDialogIsCentred) {
  TTestDialog dialog;
  dialog.show();
  // The frame is centred: the place and size that count are the outer ones.
  const QRect rcScreen = dialog.screen()->geometry();
  const QRect rcFrame = dialog.frameGeometry();
  // Each half is halved separately with integer division. For example, a screen 1280 wide and a
  // frame 401 wide give 640 - 200 = 440.
  EXPECT_EQ(rcFrame.x(), rcScreen.width() / 2 - rcFrame.width() / 2);
  EXPECT_EQ(rcFrame.y(), rcScreen.height() / 2 - rcFrame.height() / 2);
}

TEST_F(CDialogTest, MinDesignSizeRefusesSmallerSizes) {
  class TMinDialog : public TDialog {
  public:
    TMinDialog() : TDialog("Mindestgroesse", true) {
      // The flag is set before the design size and Loaded(), so the 300 x 200 set here becomes the
      // smallest size a later resize may reach.
      m_bMinDesignSize = true;
      resize(300, 200);
      Loaded();
    }
  } dialog;
  dialog.resize(100, 50);
  EXPECT_EQ(dialog.width(), 300);
  EXPECT_EQ(dialog.height(), 200);
}

// --- with a database -------------------------------------------------------------------------

class CDialogDbTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    // Each test here runs against an embedded database, which gives the dialog a place for its
    // audit row and its saved place.
    ConnectEmbedded();
  }
  void Save(const std::string& sName, const std::string& sValue) {
    GConfigWrite(sName, sValue, 0, nullptr, "", EncodeDate(2000, 1, 1));
  }
};

TEST_F(CDialogDbTest, CreationWritesAnAuditRow) {
  {
    TTestDialog dialog;
    // One audit row, with FUNKTION 2 and the caption as INFO, is expected as soon as the
    // constructor has run.
    EXPECT_EQ(Scalar("select count(*) from GLLOG where FUNKTION = 2 and INFO = 'Testdialog'"), "1");
  }
  // The closing brace destroyed the dialog without it ever having been shown.
  EXPECT_EQ(GConfigRead("WPOS_X_Testdialog"), "") << "a dialog never shown saves no place";
}

TEST_F(CDialogDbTest, SavedPlaceIsKeptOnTheDesktop) {
  Save("WPOS_X_Testdialog", "5000");
  Save("WPOS_Y_Testdialog", "-300");
  TTestDialog dialog;
  dialog.show();
  const QRect rcDesktop = dialog.screen()->availableGeometry();
  // A saved x beyond the right edge is pulled back so the window starts 200 pixels before the
  // width; for a width of 1280 that is x = 1080. A y above the top is pulled down to the top.
  EXPECT_EQ(dialog.x(), rcDesktop.width() - 200);
  EXPECT_EQ(dialog.y(), rcDesktop.top());
}

TEST_F(CDialogDbTest, SizeableDialogNeverReopensBelowItsDesignSize) {
  Save("WPOS_W_Testdialog", "300");
  Save("WPOS_H_Testdialog", "200");
  // The saved 300 x 200 is smaller than the design size 632 x 437, so the design size wins.
  TTestDialog dialog(true, 632, 437);
  dialog.show();
  EXPECT_EQ(dialog.width(), 632);
  EXPECT_EQ(dialog.height(), 437);
}

TEST_F(CDialogDbTest, PlaceIsSavedOnDestructionUnlessTerminating) {
  {
    auto pDialog = std::make_unique<TTestDialog>();
    pDialog->show();
    pDialog->move(33, 44);
  }
  // Leaving the scope destroys the dialog, which writes its x and y. A fixed-size dialog writes no
  // width or height.
  EXPECT_EQ(GConfigRead("WPOS_X_Testdialog"), "33");
  EXPECT_EQ(GConfigRead("WPOS_Y_Testdialog"), "44");
  EXPECT_EQ(GConfigRead("WPOS_W_Testdialog"), "") << "a fixed dialog keeps no size";
  // With g_bTerminating set, destruction writes nothing, so the earlier 33 remains.
  g_bTerminating = true;
  {
    auto pDialog = std::make_unique<TTestDialog>();
    pDialog->show();
    pDialog->move(55, 66);
  }
  EXPECT_EQ(GConfigRead("WPOS_X_Testdialog"), "33");
}

TEST_F(CDialogDbTest, RenameWithoutTheRightIsRefusedLoudFromThePopupAndSilentFromADoubleClick) {
  TTestDialog dialog;
  Activate(dialog);
  std::string sShown;
  OnNextModal([&](QWidget* pModal) {
    sShown = GlobalMessageBox->m_sMsg;
    pModal->close();
  });
  // Emitting the signal opens the label's context menu as a right click would. The translate menu
  // is then hidden and the rename action triggered directly, so the refusal appears as a message
  // box whose text is captured.
  emit dialog.Name->customContextMenuRequested(QPoint(1, 1));
  dialog.PopupMenuTranslate()->hide();
  dialog.PopupMenuUmbenennen()->trigger();
  EXPECT_EQ(sShown, Cp1252("Sie haben keine Berechtigung zum Ändern der Beschriftungen!"));

  bool bModal = false;
  // A double click without the right must open no modal window. The watch is deleted afterwards so
  // it cannot act on a modal of a later test.
  QTimer* pWatch = OnNextModal([&](QWidget* pModal) {
    bModal = true;
    pModal->close();
  });
  QTest::mouseDClick(dialog.Name, Qt::LeftButton);
  QCoreApplication::processEvents();
  delete pWatch;
  EXPECT_FALSE(bModal);
  EXPECT_EQ(dialog.Name->text(), "Name");
}

TEST_F(CDialogDbTest, RenameStoresTheUsersWordingAndShowsIt) {
  // Both files are semicolon-separated with CRLF line ends. Qalmo.txt holds the language and the
  // wording "Name;Name"; Qalmouser.txt receives the user's own wordings. g_bRightsOff lifts the
  // right that the previous test lacked.
  WriteFileAtomic(g_sStartDir + "/Qalmo.txt", "SPRACHE;Deutsch\r\nName;Name\r\n");
  WriteFileAtomic(g_sStartDir + "/Qalmouser.txt", "SPRACHE;Deutsch\r\n");
  g_bRightsOff = true;
  TTestDialog dialog;
  Activate(dialog);
  std::string sPrompt;
  OnNextModal([&](QWidget* pModal) {
    auto* pEingabe = qobject_cast<TEingabe*>(pModal);
    ASSERT_NE(pEingabe, nullptr);
    sPrompt = GFromQString(pEingabe->Label1->toPlainText());
    EXPECT_EQ(pEingabe->Edit1->text(), "Name");
    pEingabe->Edit1->setText(QString::fromUtf8("Nachname"));
    pEingabe->Ok->click();
  });
  QTest::mouseDClick(dialog.Name, Qt::LeftButton);
  EXPECT_EQ(sPrompt, "Neue Beschriftung eingeben");
  EXPECT_EQ(dialog.Name->text(), "Nachname");
  // After Ok, the new wording is both stored in the user's file and returned by the lookup.
  EXPECT_NE(TestFileText(g_sStartDir + "/Qalmouser.txt").find("Name;Nachname"), std::string::npos);
  EXPECT_EQ(GTranslate("Name"), "Nachname");
}

// A label's accelerator and colon belong to the design: the user words the text between them,
// and the wording is stored under that text, where the lookup of every later dialog finds it.
TEST_F(CDialogDbTest, RenameStoresTheWordingUnderTheTextWithoutAcceleratorAndColon) {
  WriteFileAtomic(g_sStartDir + "/Qalmo.txt", "SPRACHE;Deutsch\r\n");
  WriteFileAtomic(g_sStartDir + "/Qalmouser.txt", "SPRACHE;Deutsch\r\n");
  g_bRightsOff = true;
  TTestDialog dialog;
  dialog.Name->setText("&Bezeichnung:");
  // The texts as a form with that caption collects them.
  dialog.m_slTexts[dialog.m_slNames.IndexOf("LabelName")] = "&Bezeichnung:";
  Activate(dialog);
  QString sPrompted;
  OnNextModal([&](QWidget* pModal) {
    auto* pEingabe = qobject_cast<TEingabe*>(pModal);
    ASSERT_NE(pEingabe, nullptr);
    sPrompted = pEingabe->Edit1->text();
    pEingabe->Edit1->setText(QString::fromUtf8("Benennung"));
    pEingabe->Ok->click();
  });
  QTest::mouseDClick(dialog.Name, Qt::LeftButton);
  // The prompt offers "Bezeichnung" without "&" and ":". The answer is wrapped in them again,
  // giving "&Benennung:", while the file gets a line of its own keyed by the bare text.
  EXPECT_EQ(sPrompted, "Bezeichnung");
  EXPECT_EQ(dialog.Name->text(), "&Benennung:");
  EXPECT_NE(TestFileText(g_sStartDir + "/Qalmouser.txt").find("\r\nBezeichnung;Benennung"),
            std::string::npos);
  EXPECT_EQ(GTranslate("&Bezeichnung:"), "&Benennung:");
}

}  // namespace
