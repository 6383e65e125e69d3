#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "forms/Eingabe.h"
#include "forms/InputModes.h"
#include "forms/Kalender.h"
#include "forms/QtText.h"
#include "log/InputPrompt.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/forms/QtTestSupport.h"

namespace {

// The input dialog with its error display recorded instead of shown.
class TRecordingEingabe : public TEingabe {
public:
  std::vector<std::string> m_aErrors;

protected:
  void ShowConvertError(const std::string& sText) override { m_aErrors.push_back(sText); }
};

struct TTypedCase {
  int iMode;
  int iDecimals;
  const char* pszTyped;
  const char* pszShown;
};

TEST(Eingabe, LeavingTheFieldNormalisesWhatWasTyped) {
  const TTypedCase aCases[] = {
      {INPUT_HOURS, 0, "730", "7:30"},
      {INPUT_INTEGER, 0, "0042", "42"},
      {INPUT_DECIMAL, 2, "3,5", "3.50"},
      {INPUT_TEXT, 0, "0042", "0042"},
  };
  for (const TTypedCase& c : aCases) {
    TRecordingEingabe form;
    form.m_iMode = c.iMode;
    form.m_iDecimals = c.iDecimals;
    Activate(form);
    form.Edit1->setFocus();
    QTest::keyClicks(form.Edit1, c.pszTyped);
    if (c.iMode == INPUT_DECIMAL) {
      EXPECT_EQ(form.Edit1->text(), "3.5") << "a typed comma is a point";
    }
    QTest::keyClick(form.Edit1, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), form.Edit1);
    EXPECT_EQ(form.Edit1->text(), c.pszShown) << "typed " << c.pszTyped;
    EXPECT_TRUE(form.m_aErrors.empty());
  }
}

TEST(Eingabe, NoIntegerShowsTheErrorOnceAndOkKeepsTheDialogOpen) {
  TRecordingEingabe form;
  form.m_iMode = INPUT_INTEGER;
  OnNextModal([&](QWidget*) {
    form.Edit1->setText("4x");
    form.Ok->click();
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(form.m_aErrors.size(), 1u);
    EXPECT_EQ(form.m_aErrors[0], Cp1252("'4x' ist kein gültiger Integerwert"));
    form.Ok->click();
    EXPECT_EQ(form.m_aErrors.size(), 1u) << "the same text is not reported twice";
    form.Edit1->setText("4");
    form.Ok->click();
  });
  EXPECT_EQ(form.ShowModal(), MR_OK);
  EXPECT_EQ(form.Edit1->text(), "4");
}

TEST(Eingabe, NeinEndsWithSevenAndEscapeWithTwo) {
  {
    TEingabe form;
    form.Nein->show();
    OnNextModal([&](QWidget*) { form.Nein->click(); });
    EXPECT_EQ(form.ShowModal(), MR_NO);
  }
  {
    TEingabe form;
    OnNextModal([&](QWidget*) { QTest::keyClick(form.Edit1, Qt::Key_Escape); });
    EXPECT_EQ(form.ShowModal(), MR_CANCEL);
  }
}

TEST(InputDialogs, InputTextShowsTheDialogAndCancelKeepsTheDefault) {
  bool bHidden = false;
  OnNextModal([&](QWidget*) {
    ASSERT_NE(Eingabe, nullptr);
    bHidden = Eingabe->Edit1->echoMode() == QLineEdit::Password;
    Eingabe->Edit1->setText("neu");
    Eingabe->Abbruch->click();
  });
  EXPECT_EQ(GInputText("Passwort:", "alt", "*"), "alt");
  EXPECT_TRUE(bHidden);
  EXPECT_EQ(Eingabe, nullptr);

  OnNextModal([&](QWidget*) {
    Eingabe->Edit1->setText("neu");
    Eingabe->Ok->click();
  });
  EXPECT_EQ(GInputText("Name:", "alt", ""), "neu");
}

TEST(InputDialogs, InputDateCompletesTheTypedDate) {
  int iYear = 0, iMonth = 0, iDay = 0;
  DecodeDate(Date(), iYear, iMonth, iDay);
  const struct {
    const char* pszTyped;
    TDateTime dtExpected;
  } aCases[] = {{"h", Date()}, {"5.3", EncodeDate(iYear, 3, 5)}};
  for (const auto& c : aCases) {
    OnNextModal([&](QWidget*) {
      EXPECT_TRUE(Eingabe->BitBtnKalender->isVisible());
      EXPECT_EQ(Eingabe->Edit1->text(), "01.02.2024");
      Eingabe->Edit1->setText(c.pszTyped);
      Eingabe->Ok->click();
    });
    EXPECT_EQ(GInputDate("ab:", EncodeDate(2024, 2, 1)), c.dtExpected) << c.pszTyped;
  }
  OnNextModal([&](QWidget*) { Eingabe->Abbruch->click(); });
  EXPECT_EQ(GInputDate("ab:", EncodeDate(2024, 2, 1)), 0);
}

TEST(Kalender, PickingTheDateAlreadyShownReturnsZero) {
  TDateTime dtDate = EncodeDate(2026, 12, 13);
  OnNextModal([&](QWidget*) {
    ASSERT_NE(Kalender, nullptr);
    EXPECT_EQ(Kalender->Date(), EncodeDate(2026, 12, 13));
    Kalender->Button1->click();
  });
  EXPECT_EQ(GCalendarDialog(dtDate, nullptr, ""), 0);
  EXPECT_EQ(dtDate, EncodeDate(2026, 12, 13));

  OnNextModal([&](QWidget*) {
    Kalender->SetDate(EncodeDate(2026, 12, 24));
    Kalender->Button1->click();
  });
  EXPECT_EQ(GCalendarDialog(dtDate, nullptr, "Termin"), 1);
  EXPECT_EQ(dtDate, EncodeDate(2026, 12, 24));
  EXPECT_EQ(Kalender, nullptr);
}

TEST(Kalender, CalendarButtonWithAnUnreadableDateOpensOnToday) {
  TEingabe form;
  form.Edit1->setText("xyz");
  TDateTime dtShown = 0;
  OnNextModal([&](QWidget*) {
    dtShown = Kalender->Date();
    Kalender->Button1->click();
  });
  form.ButtonKalenderClick();
  EXPECT_EQ(dtShown, Date());
  EXPECT_EQ(form.Edit1->text(), "xyz") << "today was picked, which was the date shown";

  OnNextModal([&](QWidget*) {
    Kalender->SetDate(EncodeDate(2027, 1, 4));
    // Enter on a day picks it, as a double click does.
    auto* pDays = Kalender->KalenderObjekt->findChild<QTableView*>("qt_calendar_calendarview");
    ASSERT_NE(pDays, nullptr);
    QTest::keyClick(pDays, Qt::Key_Return);
  });
  form.ButtonKalenderClick();
  EXPECT_EQ(form.Edit1->text(), "04.01.2027");
}

}  // namespace
