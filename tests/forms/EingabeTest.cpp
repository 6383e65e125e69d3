/*
 * Drives the input dialog TEingabe and the calendar dialog as a user would: typing, Tab, Ok, Nein,
 * Abbruch, Escape and Enter. OnNextModal supplies the user's actions while a modal dialog runs.
 * TRecordingEingabe collects conversion errors in a vector instead of showing them, so a test can
 * count how often an error was reported. GInputText and GInputDate are reached through the global
 * Eingabe pointer, and GCalendarDialog through Kalender. Both pointers are expected to be null
 * again once the call returns.
 */
#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/Eingabe.h"
#include "forms/InputModes.h"
#include "forms/Kalender.h"
#include "forms/QtText.h"
#include "log/InputPrompt.h"
#include "platform/datetime/DateTime.h"
#include "platform/text/Text.h"
#include "tests/forms/QtTestSupport.h"
#include "tests/forms/TypeText.h"

namespace {

// The input dialog with its error display recorded instead of shown.
class TRecordingEingabe : public TEingabe {
public:
  // One entry for each reported conversion error, in the order reported.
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
  // Hours turn "730" into "7:30". An integer loses its leading zeros. A decimal field turns a
  // typed comma into a point at once and pads to two decimals, "3.50". Text mode keeps "0042"
  // untouched.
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
    // Tab leaves the field, and leaving it is what normalises the text, so focus must have moved
    // before the text is checked.
    QTest::keyClick(form.Edit1, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), form.Edit1);
    EXPECT_EQ(form.Edit1->text(), c.pszShown) << "typed " << c.pszTyped;
    EXPECT_TRUE(form.m_aErrors.empty());
  }
}

// No integer, or a decimal number with more digits than can be shown (1e308 would be a text
// of 309 digits): the error once, the text left to correct, and "Ok" keeps the dialog open.
TEST(Eingabe, TextThatCannotBeNormalisedShowsTheErrorOnceAndOkKeepsTheDialogOpen) {
  struct TCase {
    int iMode;
    int iDecimals;
    const char* pszBad;
    const char* pszError;
    const char* pszGood;
    const char* pszShown;
  };
  // "1e308" is refused because 15 digits before the point are the most allowed. "1e14" is 1
  // followed by 14 zeros, exactly 15 digits, so it is accepted and shown with the two decimals.
  const TCase aCases[] = {
      {INPUT_INTEGER, 0, "4x", "'4x' ist kein gültiger Integerwert", "4", "4"},
      {INPUT_DECIMAL, 2, "1e308",
       "'1e308' ist zu groß: höchstens 15 Stellen vor dem Komma sind möglich", "1e14",
       "100000000000000.00"},
  };
  for (const TCase& c : aCases) {
    SCOPED_TRACE(c.pszBad);
    TRecordingEingabe form;
    form.m_iMode = c.iMode;
    form.m_iDecimals = c.iDecimals;
    OnNextModal([&](QWidget*) {
      form.Edit1->setText(c.pszBad);
      form.Ok->click();
      EXPECT_TRUE(form.isVisible());
      ASSERT_EQ(form.m_aErrors.size(), 1u);
      EXPECT_EQ(form.m_aErrors[0], Cp1252(c.pszError));
      EXPECT_EQ(form.Edit1->text(), c.pszBad) << "left for the user to correct";
      // A second Ok with the same bad text must not report the error again; a third Ok with good
      // text then closes the dialog.
      form.Ok->click();
      EXPECT_EQ(form.m_aErrors.size(), 1u) << "the same text is not reported twice";
      form.Edit1->setText(c.pszGood);
      form.Ok->click();
    });
    EXPECT_EQ(form.ShowModal(), MR_OK);
    EXPECT_EQ(form.Edit1->text(), c.pszShown);
  }
}

TEST(Eingabe, TabFollowsTheButtonsAsTheyStandOnScreen) {
  TRecordingEingabe form;
  // Nein is shown so that all three buttons take part. Tab is expected to visit them from left to
  // right and then wrap back to the edit.
  form.Nein->show();
  Activate(form);
  form.Edit1->setFocus();
  std::vector<std::string> aOrder;
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    aOrder.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_EQ(aOrder, (std::vector<std::string>{"Ok", "Nein", "Abbruch", "Edit1"}));
  EXPECT_LT(form.Ok->x(), form.Nein->x());
  EXPECT_LT(form.Nein->x(), form.Abbruch->x());
}

TEST(Eingabe, CharactersThatCannotBeStoredAreRefusedTypedOrPasted) {
  TRecordingEingabe form;
  Activate(form);
  form.Edit1->setFocus();
  // Any refusal left from earlier is taken and discarded first.
  TakeShownRefusal();
  TypeText(form.Edit1, QString::fromUtf8("Łódź ✓"));
  // Only ó and the space survive, since Ł, ź and ✓ cannot be stored. After typing, the refusal
  // taken names only ✓. After the paste, it names Ł, ź and ✓ and the field is unchanged, so a
  // paste containing them inserts nothing.
  EXPECT_EQ(form.Edit1->text(), QString::fromUtf8("ód "));
  EXPECT_EQ(TakeShownRefusal(),
            QString::fromUtf8("Diese Zeichen können nicht gespeichert werden: ✓"));
  PasteText(form.Edit1, QString::fromUtf8("Łódź ✓"));
  EXPECT_EQ(form.Edit1->text(), QString::fromUtf8("ód "));
  EXPECT_EQ(TakeShownRefusal(),
            QString::fromUtf8("Diese Zeichen können nicht gespeichert werden: Ł ź ✓"));
  PasteText(form.Edit1, QString::fromUtf8("Köln €"));
  EXPECT_EQ(form.Edit1->text(), QString::fromUtf8("ód Köln €")) << "Windows-1252 has € and ö";
  EXPECT_EQ(TakeShownRefusal(), "");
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
    // A third argument of "*" gives password echo. Abbruch returns the default "alt" even though
    // "neu" was typed.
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

// Picking the date already shown returns 0 and leaves dtDate as it was. Picking another date
// returns 1 and writes that date back.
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

// The unreadable "xyz" makes the calendar open on today. Picking today counts as no change, so the
// text stays. Enter on a day in the day table picks it, and the field receives it as "04.01.2027".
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
