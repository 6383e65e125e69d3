/*
 * Builds the message box form by hand with fixed pixel positions and keeps it in step with a
 * TGlobalMessageBox model. Render copies caption, icon, arrows, counters, button captions and the
 * model's size, and PlaceControls lays out the header row and the text area and puts the buttons
 * where the model says. Each user action (a button, browsing, closing, a timer tick) goes to the
 * model before the window reacts. TQtMessageBoxView owns one window, reuses it while the model is
 * the same object, and shows it either modally through exec with the poll timer running or
 * modeless.
 */
#include "forms/MessageBoxWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "forms/QtText.h"
#include "log/GlobalMessageBox.h"

namespace {

// The form's design: a header row, the icon left of the text, the text 385 pixels wide.
constexpr int MARGIN = 8;
constexpr int HEADER_TOP = 8;
constexpr int HEADER_HEIGHT = 19;
constexpr int COUNTER_WIDTH = 44;
constexpr int ARROW_SIZE = 21;
constexpr int ICON_LEFT = 12;
constexpr int TEXT_TOP = 40;
constexpr int TEXT_LEFT = 56;
constexpr int ICON_SIZE = 32;

// Asterisk, and any value outside the named cases, gets the information icon.
QStyle::StandardPixmap IconOf(TMsgIcon icon) {
  switch (icon) {
    case TMsgIcon::Hand: return QStyle::SP_MessageBoxCritical;
    case TMsgIcon::Question: return QStyle::SP_MessageBoxQuestion;
    case TMsgIcon::Exclamation: return QStyle::SP_MessageBoxWarning;
    case TMsgIcon::Asterisk: break;
  }
  return QStyle::SP_MessageBoxInformation;
}

QLabel* NewCounter(QWidget* pParent, const char* pszName, const char* pszText) {
  auto* pLabel = new QLabel(GSourceText(pszText), pParent);
  pLabel->setObjectName(pszName);
  pLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return pLabel;
}

QToolButton* NewArrow(QWidget* pParent, const char* pszName, Qt::ArrowType arrow) {
  auto* pButton = new QToolButton(pParent);
  pButton->setObjectName(pszName);
  pButton->setArrowType(arrow);
  // StrongFocus lets the arrows take the focus by Tab and by click, so they can be reached in the
  // tab order set at the end of the constructor.
  pButton->setFocusPolicy(Qt::StrongFocus);
  return pButton;
}

}  // namespace

TMessageBoxWindow::TMessageBoxWindow(TGlobalMessageBox& box, QWidget* pParent)
    : QDialog(pParent), m_Box(box) {
  setObjectName("GlobalMessageBox");
  setSizeGripEnabled(true);
  // The form was designed for an 8-point font of 11 pixels with lines 14 pixels apart; the
  // model's height arithmetic and its 75-pixel buttons assume that size.
  QFont formFont = font();
  formFont.setPixelSize(11);
  setFont(formFont);
  Label1 = new QLabel(GSourceText("Mitteilung"), this);
  Label1->setObjectName("Label1");
  MsgCnt = NewCounter(this, "MsgCnt", "1");
  Label2 = new QLabel(GSourceText("von"), this);
  Label2->setObjectName("Label2");
  // "99999" only fills the label until ShowMessageText writes the model's count.
  MsgAll = NewCounter(this, "MsgAll", "99999");
  SpeedButtonDown = NewArrow(this, "SpeedButtonDown", Qt::DownArrow);
  SpeedButtonUp = NewArrow(this, "SpeedButtonUp", Qt::UpArrow);
  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  MsgFrame = new QLabel(this);
  MsgFrame->setObjectName("MsgFrame");
  MsgFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Msg = new QTextEdit(this);
  Msg->setObjectName("Msg");
  Msg->setReadOnly(true);
  Msg->setFrameShape(QFrame::NoFrame);
  Msg->setLineWrapMode(QTextEdit::WidgetWidth);
  // Without a document margin the text starts exactly at TEXT_LEFT, TEXT_TOP, inside the frame
  // that MsgFrame draws 2 pixels around it.
  Msg->document()->setDocumentMargin(0);
  // Tab leaves the text instead of being taken by it, so the tab order below keeps working from
  // inside the text.
  Msg->setTabChangesFocus(true);
  for (size_t i = 0; i < m_aButtons.size(); ++i) {
    auto* pButton = new QPushButton(this);
    pButton->setObjectName(QString("Button%1").arg(i + 1));
    // An auto-default button answers Enter while it has the focus; Button1 is the default when
    // none of them has it.
    pButton->setAutoDefault(true);
    // i is captured by value, so each button reports its own index 0 to 3 to the model.
    connect(pButton, &QPushButton::clicked, this, [this, i] { ButtonClick(static_cast<int>(i)); });
    m_aButtons[i] = pButton;
  }
  m_aButtons[0]->setDefault(true);
  connect(SpeedButtonDown, &QToolButton::clicked, this, [this] { SpeedButtonUpDownClick(false); });
  connect(SpeedButtonUp, &QToolButton::clicked, this, [this] { SpeedButtonUpDownClick(true); });
  m_pTimer1 = new QTimer(this);
  m_pTimer1->setObjectName("Timer1");
  m_pTimer1->setInterval(TGlobalMessageBox::TIMER_INTERVAL);
  connect(m_pTimer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  // Tab visits the answers first, then the text and the arrows that browse the log.
  setTabOrder(m_aButtons[0], m_aButtons[1]);
  setTabOrder(m_aButtons[1], m_aButtons[2]);
  setTabOrder(m_aButtons[2], m_aButtons[3]);
  setTabOrder(m_aButtons[3], Msg);
  setTabOrder(Msg, SpeedButtonDown);
  setTabOrder(SpeedButtonDown, SpeedButtonUp);
}

std::function<int(const std::string&)> TMessageBoxWindow::TextWidth() const {
  return [formFont = font()](const std::string& sText) {
    return QFontMetrics(formFont).horizontalAdvance(GToQString(sText));
  };
}

void TMessageBoxWindow::Render() {
  setWindowTitle(GToQString(m_Box.m_sCaption));
  // The pixmap has the style's message-box icon size, drawn inside the 36-pixel box that
  // PlaceControls gives Image1.
  const int iIconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  Image1->setPixmap(
      style()->standardIcon(IconOf(m_Box.m_Icon), nullptr, this).pixmap(iIconSize, iIconSize));
  SpeedButtonDown->setVisible(m_Box.m_bArrowsVisible);
  SpeedButtonUp->setVisible(m_Box.m_bArrowsVisible);
  for (size_t i = 0; i < m_aButtons.size(); ++i) {
    const TMsgButton& button = m_Box.m_aButtons[i];
    m_aButtons[i]->setText(GToQString(button.sCaption));
    m_aButtons[i]->setVisible(button.bVisible);
  }
  // The text and counters are set before resizing, so the layout that follows already works with
  // them.
  ShowMessageText();
  // The model's width includes the window frame, so FRAME_WIDTH is taken off to get the client
  // width; the model's height is already a client height.
  resize(m_Box.m_iWidth - TGlobalMessageBox::FRAME_WIDTH, m_Box.ClientHeight());
  // resize sends no resize event when the size stays the same, and a hidden window gets one only
  // when shown, so the controls are placed directly here as well.
  PlaceControls();
}

void TMessageBoxWindow::ShowMessageText() {
  Msg->setPlainText(GToQString(m_Box.m_sMsg));
  MsgCnt->setText(QString::number(m_Box.m_iMsgCnt));
  MsgAll->setText(QString::number(m_Box.m_iMsgAll));
}

void TMessageBoxWindow::PlaceControls() {
  const int iClientWidth = width();
  const int iClientHeight = height();
  // Each label gets exactly its text width, and the header row is packed left to right from
  // TEXT_LEFT with 6-pixel gaps and 12 pixels before the arrows, so a longer caption moves
  // everything after it.
  const int iLabel1Width = QFontMetrics(font()).horizontalAdvance(Label1->text());
  const int iLabel2Width = QFontMetrics(font()).horizontalAdvance(Label2->text());
  int iLeft = TEXT_LEFT;
  Label1->setGeometry(iLeft, HEADER_TOP, iLabel1Width, HEADER_HEIGHT);
  iLeft += iLabel1Width + 6;
  MsgCnt->setGeometry(iLeft, HEADER_TOP, COUNTER_WIDTH, HEADER_HEIGHT);
  iLeft += COUNTER_WIDTH + 6;
  Label2->setGeometry(iLeft, HEADER_TOP, iLabel2Width, HEADER_HEIGHT);
  iLeft += iLabel2Width + 6;
  MsgAll->setGeometry(iLeft, HEADER_TOP, COUNTER_WIDTH, HEADER_HEIGHT);
  iLeft += COUNTER_WIDTH + 12;
  // The arrows are 21 pixels high against the counters' 19, so they start one pixel higher; the
  // second one sits 2 pixels right of the first.
  SpeedButtonDown->setGeometry(iLeft, HEADER_TOP - 1, ARROW_SIZE, ARROW_SIZE);
  SpeedButtonUp->setGeometry(iLeft + ARROW_SIZE + 2, HEADER_TOP - 1, ARROW_SIZE, ARROW_SIZE);
  Image1->setGeometry(ICON_LEFT, TEXT_TOP, ICON_SIZE + 4, ICON_SIZE + 4);

  // The buttons sit where the model put them on the designed width; a window the user made
  // wider or higher keeps them centred and at the bottom.
  const int iShift = (iClientWidth - (m_Box.m_iWidth - TGlobalMessageBox::FRAME_WIDTH)) / 2;
  // At the designed size both shifts are 0 and each button sits at the model's iLeft, iTop; a
  // window 40 pixels wider moves them 20 to the right, one 30 pixels higher moves them 30 down.
  const int iTopShift = iClientHeight - m_Box.ClientHeight();
  // Starts at the bottom edge and falls to the top of the highest visible button, so the text ends
  // MARGIN above the buttons; with no visible button it ends 8 pixels above the bottom.
  int iButtonsTop = iClientHeight;
  for (size_t i = 0; i < m_aButtons.size(); ++i) {
    const TMsgButton& button = m_Box.m_aButtons[i];
    m_aButtons[i]->setGeometry(button.iLeft + iShift, button.iTop + iTopShift, button.iWidth,
                               button.iHeight);
    if (button.bVisible) iButtonsTop = std::min(iButtonsTop, button.iTop + iTopShift);
  }
  const int iTextBottom = iButtonsTop - MARGIN;
  // The frame is 2 pixels larger than Msg on every side, hence -2 on its origin and +4 on its
  // size.
  MsgFrame->setGeometry(TEXT_LEFT - 2, TEXT_TOP - 2, iClientWidth - TEXT_LEFT - MARGIN + 4,
                        iTextBottom - TEXT_TOP + 4);
  Msg->setGeometry(TEXT_LEFT, TEXT_TOP, iClientWidth - TEXT_LEFT - MARGIN, iTextBottom - TEXT_TOP);
}

void TMessageBoxWindow::resizeEvent(QResizeEvent* pEvent) {
  QDialog::resizeEvent(pEvent);
  PlaceControls();
}

// In a modal display the model learns the result first and then exec returns the same value; in a
// modeless one every button calls the model's Button1Click, whatever its own result, and the
// window only hides.
void TMessageBoxWindow::ButtonClick(int iButton) {
  const int iResult = m_Box.m_aButtons[static_cast<size_t>(iButton)].iModalResult;
  if (m_bModal) {
    m_Box.EndModal(iResult);
    done(iResult);
  } else {
    m_Box.Button1Click();
    hide();
  }
}

// Only the text and the counters follow the newly shown message; caption, icon and buttons stay as
// they are.
void TMessageBoxWindow::SpeedButtonUpDownClick(bool bUp) {
  m_Box.SpeedButtonUpDownClick(bUp);
  ShowMessageText();
}

// Ticks only while ShowModalBox is inside exec, the only place that starts the timer.
void TMessageBoxWindow::Timer1Timer() { m_Box.Timer1Timer(); }

// Escape and the window's close button both end here; a modal display ends with result 2, as
// ShowModalBox does for a box closed by other means.
void TMessageBoxWindow::reject() {
  if (m_bModal) {
    m_Box.EndModal(2);
    done(2);
  } else {
    m_Box.FormClose();
    hide();
  }
}

// The close itself is refused and handed to reject, so a modeless window is hidden and kept for
// the next message rather than closed.
void TMessageBoxWindow::closeEvent(QCloseEvent* pEvent) {
  pEvent->ignore();
  reject();
}

// m_bModal must be set before exec so that the buttons and reject end the modal loop instead of
// hiding the window; it is cleared afterwards so that a reused window takes the modeless path.
int TMessageBoxWindow::ShowModalBox() {
  Render();
  m_bModal = true;
  setModal(true);
  m_pTimer1->start();
  m_aButtons[0]->setFocus();
  exec();
  m_pTimer1->stop();
  m_bModal = false;
  // A window closed by other means than its buttons still counts as closed.
  if (m_Box.m_bVisible) m_Box.EndModal(2);
  return m_Box.m_iModalResult;
}

void TMessageBoxWindow::ShowModelessBox() {
  Render();
  m_bModal = false;
  setModal(false);
  show();
  raise();
  activateWindow();
  // The focus goes to the first button, so Enter answers with it.
  m_aButtons[0]->setFocus();
}

TQtMessageBoxView::TQtMessageBoxView() = default;
TQtMessageBoxView::~TQtMessageBoxView() = default;

// Models are compared by address; a window made for another box is replaced, and resetting the
// unique_ptr deletes the old one.
TMessageBoxWindow& TQtMessageBoxView::Window(TGlobalMessageBox& box) {
  if (!m_pWindow || &m_pWindow->Box() != &box) m_pWindow = std::make_unique<TMessageBoxWindow>(box);
  return *m_pWindow;
}

void TQtMessageBoxView::ShowModeless(TGlobalMessageBox& box) { Window(box).ShowModelessBox(); }

int TQtMessageBoxView::ShowModal(TGlobalMessageBox& box) { return Window(box).ShowModalBox(); }

void TQtMessageBoxView::ShowPlainMessage(const std::string& sText) {
  // Parented to the active window, or to none when the program has no active window.
  QMessageBox::information(QApplication::activeWindow(), QString(), GToQString(sText));
}

// Runs the pending events once, so a modeless box can repaint and take clicks while the caller is
// still working.
void TQtMessageBoxView::ProcessMessages() { QApplication::processEvents(); }
