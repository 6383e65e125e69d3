// The texts of the regions' window as a site words them: every label renamed through the
// dialog base shows its new wording at once and in a window made after a fresh load of the
// catalogue from its files; and the login prompt's buttons in German.

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>
#include <string>

#include "common/Globals.h"
#include "common/Translation.h"
#include "dialogs/Login.h"
#include "dialogs/regionen/RegionenDialog.h"
#include "forms/Eingabe.h"
#include "forms/QtLanguage.h"
#include "forms/QtText.h"
#include "forms/Rights.h"
#include "log/TranslationLoad.h"
#include "platform/sys/Files.h"
#include "platform/text/Text.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/DemoDatabase.h"
#include "tests/forms/ModalWatch.h"
#include "tests/forms/dbcontrols/QtTestApp.h"
#include "tests/support/RecordedMessages.h"

namespace {

class CRegionenTextsTest : public CDbTest {
protected:
  void SetUp() override {
    CDbTest::SetUp();
    m_options = GCreateDemoDatabase(m_sDbFile);
    ConnectEmbedded();
  }
  void TearDown() override {
    g_bRightsOff = false;
    g_slTranslation.Clear();
    g_slLanguages.Clear();
    CDbTest::TearDown();
  }
  // The labels that offer a rename, by object name, with their texts.
  static std::map<std::string, QString> RenamableLabels(const QWidget& window) {
    std::map<std::string, QString> labels;
    for (const QLabel* pLabel : window.findChildren<QLabel*>())
      if (pLabel->property("renameByDoubleClick").toBool())
        labels[pLabel->objectName().toStdString()] = pLabel->text();
    return labels;
  }

  TDbInitOptions m_options;
  CRecordedMessages m_Messages;
};

TEST_F(CRegionenTextsTest, EveryLabelRenamedShowsAtOnceAndAfterAFreshLoad) {
  WriteFileAtomic(g_sStartDir + "/Qalmo.txt", "SPRACHE;Deutsch\r\n");
  WriteFileAtomic(g_sStartDir + "/Qalmouser.txt", "SPRACHE;Deutsch\r\n");
  GLoadCatalogue("Qalmo.txt");
  g_bRightsOff = true;

  std::map<std::string, QString> expected;
  {
    TRegionenDialog dialog;
    dialog.LoadRegions();
    ShowActive(dialog);
    const std::map<std::string, QString> labels = RenamableLabels(dialog);
    ASSERT_GE(labels.size(), 4u) << "code, name, calendar wanted, year and the legend";
    for (const auto& [sName, sText] : labels) {
      SCOPED_TRACE(sName);
      auto* pLabel = dialog.findChild<QLabel*>(QString::fromStdString(sName));
      const TTranslationParts parts = GSplitTranslationText(GFromQString(sText));
      // The core as the user reads it: "Kalender &gewünscht" is "Kalender gewünscht".
      const QString sCore = GToQString(parts.sCore);
      const QString sPlain = QString(sCore).remove('&');
      const QString sWording = sPlain + QString::fromUtf8(" (neu)");
      QString sPrompted;
      OnNextModal([&](QWidget* pModal) {
        auto* pEingabe = qobject_cast<TEingabe*>(pModal);
        ASSERT_NE(pEingabe, nullptr);
        sPrompted = pEingabe->Edit1->text();
        pEingabe->Edit1->setText(sWording);
        pEingabe->Ok->click();
      });
      QTest::mouseDClick(pLabel, Qt::LeftButton);
      EXPECT_EQ(sPrompted, sPlain) << "the wording without & and colon";
      // The accelerator stays on its letter, at its first place in the new wording.
      const int iAmpersand = sCore.indexOf('&');
      QString sShown = sWording;
      if (iAmpersand >= 0)
        sShown.insert(sWording.indexOf(sCore[iAmpersand + 1], 0, Qt::CaseInsensitive), '&');
      expected[sName] = GToQString(parts.sPrefix) + sShown + GToQString(parts.sSuffix);
      EXPECT_EQ(pLabel->text(), expected[sName]) << "at once";
    }
  }
  EXPECT_TRUE(m_Messages.Texts().empty());

  // A later start: the lists empty, the catalogue read from its files again.
  g_slTranslation.Clear();
  g_slLanguages.Clear();
  std::filesystem::remove(g_sStartDir + "/qalmocache0.txt");
  GLoadCatalogue("Qalmo.txt");
  TRegionenDialog dialog;
  dialog.LoadRegions();
  EXPECT_EQ(RenamableLabels(dialog), expected);
}

TEST_F(CRegionenTextsTest, TheLoginPromptOffersAbbrechen) {
  ASSERT_TRUE(GInstallQtGerman()) << "Qt's German texts (qt6-translations-l10n)";
  unsetenv("VELQOR_USER_PASSWORD");
  QStringList aButtons;
  OnNextModal([&](QWidget* pModal) {
    for (const QPushButton* pButton : pModal->findChildren<QPushButton*>())
      aButtons << pButton->text().remove('&');
    auto* pInput = qobject_cast<QInputDialog*>(pModal);
    ASSERT_NE(pInput, nullptr);
    pInput->reject();
  });
  GLogInUser(m_options.sAdminName, true, "CONFIG");
  EXPECT_TRUE(aButtons.contains("Abbrechen")) << aButtons.join(", ").toStdString();
  EXPECT_FALSE(aButtons.contains("Cancel")) << aButtons.join(", ").toStdString();
  g_sCurrentUser.clear();
  g_sCurrentPassword.clear();
}

}  // namespace
