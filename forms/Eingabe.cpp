/*
 * Builds the input dialog: it creates and lays out its widgets, wires the buttons, and calls
 * Loaded before setting the caption and the "Abbruch" text itself. Input is normalised by
 * Edit1Exit, which runs when a field loses focus to the user (through eventFilter) and on "Ok". It
 * remembers the last field and text it reported, so the same error is not shown twice. FormKeyDown
 * replaces the base form's key handling so that Enter and the arrows move on from every field.
 * eventFilter also replaces a typed comma in Edit1 with the input mode's key.
 */
#include "forms/Eingabe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Translation.h"
#include "forms/CharRefusal.h"
#include "forms/DialogComponents.h"
#include "forms/InputModes.h"
#include "forms/Kalender.h"
#include "forms/QtText.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"

TEingabe* Eingabe = nullptr;

namespace {

// The calendar button's glyph: a sheet with a navy top and a grid of days.
QIcon CalendarGlyph() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  painter.drawRect(1, 2, 13, 12);
  painter.fillRect(2, 3, 12, 3, QColor(0, 0, 128));
  for (int y = 8; y <= 12; y += 2)
    for (int x = 3; x <= 12; x += 3) painter.fillRect(x, y, 2, 1, Qt::black);
  return QIcon(pixmap);
}

QLineEdit* NewEdit(QWidget* pParent, const char* pszName, bool bVisible) {
  auto* pEdit = new QLineEdit(pParent);
  pEdit->setObjectName(pszName);
  pEdit->setVisible(bVisible);
  return pEdit;
}

}  // namespace

TEingabe::TEingabe(QWidget* pParent) : TDialog("Eingabe", false, pParent) {
  setObjectName("Eingabe");

  Label1 = new QTextEdit(this);
  Label1->setObjectName("Label1");
  // The class property makes the prompt stand for TMemo. GComponentTexts gives no texts for TMemo,
  // and as a QTextEdit it is not entered when components are collected.
  Label1->setProperty(VCL_CLASS_PROPERTY, "TMemo");
  Label1->setReadOnly(true);
  Label1->setFrameShape(QFrame::NoFrame);
  Label1->setFocusPolicy(Qt::NoFocus);
  Label1->viewport()->setAutoFillBackground(false);
  Label1->setAlignment(Qt::AlignHCenter);
  // Room for a prompt of four lines, as the form had; a longer one scrolls.
  Label1->setFixedHeight(Label1->fontMetrics().lineSpacing() * 4 + 8);
  Edit1 = NewEdit(this, "Edit1", true);
  Edit2 = NewEdit(this, "Edit2", false);
  Edit3 = NewEdit(this, "Edit3", false);
  Label2 = new QLabel(this);
  Label2->setObjectName("Label2");
  Label2->hide();
  Label3 = new QLabel(this);
  Label3->setObjectName("Label3");
  Label3->hide();
  CheckBox1 = new QCheckBox(this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->hide();
  BitBtnKalender = new QToolButton(this);
  BitBtnKalender->setObjectName("BitBtnKalender");
  BitBtnKalender->setAutoRaise(true);
  BitBtnKalender->setIcon(CalendarGlyph());
  BitBtnKalender->setAccessibleName(GSourceText("Kalender"));
  BitBtnKalender->hide();
  // The buttons start with their source texts, which Loaded collects and translates.
  Ok = new QPushButton(GSourceText("Ok"), this);
  Ok->setObjectName("Ok");
  Ok->setDefault(true);
  Abbruch = new QPushButton(GSourceText("Abbruch"), this);
  Abbruch->setObjectName("Abbruch");
  // Without auto-default, focusing this button does not make it the default, so Enter still
  // presses "Ok".
  Abbruch->setAutoDefault(false);
  Nein = new QPushButton(GSourceText("Nein"), this);
  Nein->setObjectName("Nein");
  Nein->setAutoDefault(false);
  Nein->hide();

  // Tab follows the buttons as they stand on screen, "Nein" between "Ok" and "Abbruch",
  // though "Nein" was made last.
  setTabOrder(Ok, Nein);
  setTabOrder(Nein, Abbruch);
  for (QLineEdit* pEdit : {Edit1, Edit2, Edit3}) GGuardStorableText(*pEdit);

  auto* pEditRow = new QHBoxLayout;
  pEditRow->addWidget(Edit1, 1);
  pEditRow->addWidget(BitBtnKalender);
  auto* pExtra = new QGridLayout;
  pExtra->addWidget(Label2, 0, 0);
  pExtra->addWidget(Edit2, 0, 1);
  pExtra->addWidget(Label3, 1, 0);
  pExtra->addWidget(Edit3, 1, 1);
  pExtra->addWidget(CheckBox1, 2, 0, 1, 2);
  auto* pButtons = new QHBoxLayout;
  pButtons->addStretch(1);
  pButtons->addWidget(Ok);
  pButtons->addWidget(Nein);
  pButtons->addWidget(Abbruch);
  pButtons->addStretch(1);
  auto* pLayout = new QVBoxLayout(this);
  pLayout->addWidget(Label1, 1);
  pLayout->addLayout(pEditRow);
  pLayout->addLayout(pExtra);
  pLayout->addLayout(pButtons);

  connect(Ok, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(Abbruch, &QPushButton::clicked, this, [this] { AbbruchClick(); });
  connect(Nein, &QPushButton::clicked, this, [this] { NeinClick(); });
  connect(BitBtnKalender, &QToolButton::clicked, this, [this] { ButtonKalenderClick(); });

  // The size is set before Loaded, which takes it as the design size.
  resize(262, 173);
  Loaded();
  // The caption and Abbruch's text are set after Loaded, so they replace what its translation gave
  // them.
  SetCaption(GTranslate("Eingabe"));
  Abbruch->setText(GToQString(GTranslate("Abbruch")));
  Edit1->setFocus();
}

void TEingabe::SetPrompt(const std::string& sPrompt) {
  Label1->setPlainText(GToQString(sPrompt));
  // setPlainText drops the constructor's alignment. Selecting all makes setAlignment centre every
  // paragraph, and moving to the start clears the selection and scrolls to the top.
  Label1->selectAll();
  Label1->setAlignment(Qt::AlignHCenter);
  Label1->moveCursor(QTextCursor::Start);
}

bool TEingabe::Edit1Exit(QLineEdit* pField, bool bLater) {
  try {
    const QString sNew =
        GToQString(GNormaliseInput(m_iMode, GFromQString(pField->text()), m_iDecimals));
    // The text is written back only when normalising changed it.
    if (sNew != pField->text()) pField->setText(sNew);
    // Success forgets the last report, so a later failure with the same text is shown again.
    m_pReportedField = nullptr;
    return true;
  } catch (const Exception& e) {
    // Same field and unchanged text as the last error shown means no second message, but the
    // result is still false. Example: leaving Edit2 twice with the same bad text shows one
    // message.
    if (pField == m_pReportedField && pField->text() == m_sReportedText) return false;
    m_pReportedField = pField;
    m_sReportedText = pField->text();
    const std::string sMessage = e.Message();
    // bLater defers the message box to the event loop, so it does not open inside the focus-out
    // event that triggered the check.
    if (bLater)
      QMetaObject::invokeMethod(
          this, [this, sMessage] { ShowConvertError(sMessage); }, Qt::QueuedConnection);
    else
      ShowConvertError(sMessage);
    return false;
  }
}

void TEingabe::ShowConvertError(const std::string& sText) {
  QMessageBox::critical(this, windowTitle(), GToQString(sText));
}

void TEingabe::OkClick() {
  // Only Edit1 is checked on "Ok"; the dialog stays open with focus back in Edit1.
  if (!Edit1Exit(Edit1)) {
    Edit1->setFocus();
    return;
  }
  done(MR_OK);
}

void TEingabe::AbbruchClick() { done(MR_CANCEL); }
void TEingabe::NeinClick() { done(MR_NO); }

void TEingabe::ButtonKalenderClick() {
  TDateTime dtDate = 0;
  // Text that does not parse as a date starts the calendar at today.
  if (!TryStrToDateTime(GFromQString(Edit1->text()), dtDate)) dtDate = Date();
  // dtDate is written to Edit1 only when the calendar returns 1, MR_OK's number.
  if (GCalendarDialog(dtDate, BitBtnKalender, "") == 1)
    Edit1->setText(GToQString(DateToStr(dtDate)));
}

bool TEingabe::FormKeyDown(QKeyEvent* pEvent) {
  // The input dialog moves on every Enter and arrow key, whatever the field.
  switch (pEvent->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The focus moves from the event loop, after this key event has been handled. Enter returns
      // false and is not used up, unlike Down and Up.
      QMetaObject::invokeMethod(
          this, [this] { focusNextPrevChild(true); }, Qt::QueuedConnection);
      return false;
    case Qt::Key_Down:
      QMetaObject::invokeMethod(
          this, [this] { focusNextPrevChild(true); }, Qt::QueuedConnection);
      return true;
    case Qt::Key_Up:
      QMetaObject::invokeMethod(
          this, [this] { focusNextPrevChild(false); }, Qt::QueuedConnection);
      return true;
    case Qt::Key_Escape: done(MR_CANCEL); return true;
    default: return false;
  }
}

bool TEingabe::eventFilter(QObject* pWatched, QEvent* pEvent) {
  auto* pEdit = qobject_cast<QLineEdit*>(pWatched);
  // pEdit is null for anything that is not a line edit, so it matches none of the three fields.
  const bool bField = pEdit == Edit1 || pEdit == Edit2 || pEdit == Edit3;
  if (bField && pEvent->type() == QEvent::FocusOut && isVisible()) {
    // Only when the user moves on; not when another window (the error display itself) takes
    // the focus.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(pEvent)->reason();
    // Focus leaving by window activation or a popup is excluded, so the error display taking the
    // focus does not trigger another check.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason)
      Edit1Exit(pEdit, true);
  } else if (pEdit == Edit1 && pEvent->type() == QEvent::KeyPress) {
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    // When the input mode maps ',' to another character, that character is inserted instead and
    // the comma is swallowed.
    if (pKey->text() == QLatin1String(",") && GInputModeKey(m_iMode, ',') != ',') {
      Edit1->insert(GToQString(std::string(1, GInputModeKey(m_iMode, ','))));
      return true;
    }
  }
  // Everything else goes through the base form's filter, so its key and rename handling still
  // applies.
  return TDialog::eventFilter(pWatched, pEvent);
}
