// The window "Systemkonfiguration" offscreen on a demo database: what it shows, a change typed
// into the data-aware edits and saved, and the window of a user without the right.

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "dialogs/konfig/SystemKonfigDialog.h"
#include "forms/dbcontrols/QRNDBEdit.h"
#include "platform/text/Text.h"
#include "tests/dialogs/KonfigFixture.h"
#include "tests/forms/dbcontrols/QtTestApp.h"

namespace {

class CSystemKonfigDialogTest : public CKonfigFixture {
protected:
  static void TypeInto(QLineEdit& edit, const char* pszText) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, pszText);
  }
  static int RowOf(const QTableWidget& table, const char* pszName) {
    for (int i = 0; i < table.rowCount(); ++i) {
      if (table.item(i, 0)->text() == QString::fromLatin1(pszName)) return i;
    }
    return -1;
  }
};

TEST_F(CSystemKonfigDialogTest, ShowsTheKeysAndTheSelectedKeysHistory) {
  TSystemKonfigDialog dialog;
  dialog.LoadKeys();
  ShowActive(dialog);
  EXPECT_TRUE(dialog.windowTitle().startsWith("Systemkonfiguration"));
  QTableWidget& list = dialog.KeyList();
  const int iRow = RowOf(list, "NAME2");
  ASSERT_GE(iRow, 0);
  EXPECT_EQ(list.item(iRow, 1)->text(), QString::fromUtf8("Werk Süd"));
  EXPECT_EQ(list.item(iRow, 2)->text(), "CONFIG");
  EXPECT_EQ(list.item(iRow, 3)->text(), "01.01.2000");
  EXPECT_EQ(list.item(RowOf(list, "FEIERTAGEGESETZ"), 2)->text(), "Vorgabe");

  list.setFocus();
  list.setCurrentCell(iRow, 0);
  ProcessEvents();
  EXPECT_EQ(dialog.HistoryList().rowCount(), 1);
  EXPECT_EQ(dialog.HistoryList().item(0, 2)->text(), QString::fromUtf8("Werk Süd"));
  EXPECT_EQ(dialog.ValueEdit().text(), QString::fromUtf8("Werk Süd"));
  EXPECT_EQ(dialog.FromEdit().text(), "01.06.2026");
  QTest::keyClick(&list, Qt::Key_Up);
  EXPECT_EQ(dialog.ValueEdit().text(), "Velqor Demo GmbH");  // NAME1 comes before NAME2
  EXPECT_TRUE(dialog.SaveButton().isEnabled());
}

TEST_F(CSystemKonfigDialogTest, SavesTheTypedValueFromTheTypedDate) {
  TSystemKonfigDialog dialog;
  dialog.LoadKeys();
  ShowActive(dialog);
  ASSERT_TRUE(dialog.SelectKey("LDAPSERVERPORT"));
  EXPECT_EQ(dialog.ValueEdit().text(), "389");
  TypeInto(dialog.ValueEdit(), "636");
  TypeInto(dialog.FromEdit(), "01.04.2026");
  QTest::mouseClick(&dialog.SaveButton(), Qt::LeftButton);
  ProcessEvents();

  EXPECT_EQ(dialog.StatusText(), "Gespeichert: LDAPSERVERPORT = 636 ab 01.04.2026.")
      << dialog.StatusText().toStdString();
  EXPECT_EQ(History("LDAPSERVERPORT"), "2000-01-01=389 2026-04-01=636");
  EXPECT_EQ(AuditRows(), "1|LDAPSERVERPORT|LDAPSERVERPORT: 389 -> 636 ab 01.04.2026");
  const int iRow = RowOf(dialog.KeyList(), "LDAPSERVERPORT");
  EXPECT_EQ(dialog.KeyList().item(iRow, 1)->text(), "636");
  EXPECT_EQ(dialog.KeyList().item(iRow, 3)->text(), "01.04.2026");
  EXPECT_EQ(dialog.HistoryList().rowCount(), 2);
}

TEST_F(CSystemKonfigDialogTest, AValueOfTheWrongKindIsRefusedInTheStatusLine) {
  TSystemKonfigDialog dialog;
  dialog.LoadKeys();
  ShowActive(dialog);
  ASSERT_TRUE(dialog.SelectKey("FEIERTAGEGESETZ"));
  TypeInto(dialog.ValueEdit(), "ja");
  QTest::mouseClick(&dialog.SaveButton(), Qt::LeftButton);
  ProcessEvents();
  EXPECT_TRUE(dialog.StatusText().contains("ist kein Schalterwert"))
      << dialog.StatusText().toStdString();
  EXPECT_EQ(History("FEIERTAGEGESETZ"), "");
  // An emptied valid-from date is a mandatory field in the signal colour.
  TypeInto(dialog.FromEdit(), "");
  QTest::keyClick(&dialog.FromEdit(), Qt::Key_Delete);
  EXPECT_EQ(dialog.FromEdit().palette().color(QPalette::Base), DBCONTROLS_SIGNAL_COLOUR);
}

TEST_F(CSystemKonfigDialogTest, WithoutTheRightTheWindowOnlyShows) {
  LogIn("GAST", "gast", 2);
  TSystemKonfigDialog dialog;
  dialog.LoadKeys();
  ShowActive(dialog);
  EXPECT_FALSE(dialog.SaveButton().isEnabled());
  ASSERT_TRUE(dialog.SelectKey("NOEMAIL"));
  dialog.ValueEdit().setFocus();
  QTest::keyClicks(&dialog.ValueEdit(), "0");
  EXPECT_EQ(dialog.ValueEdit().text(), "1");  // read-only: the typed key is swallowed
  EXPECT_FALSE(dialog.Save());
  EXPECT_EQ(History("NOEMAIL"), "2000-01-01=1");
}

}  // namespace
