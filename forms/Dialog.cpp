#include "forms/Dialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QWindow>

#include "common/Globals.h"
#include "common/Translation.h"
#include "db/AuditRows.h"
#include "db/DbConnect.h"
#include "forms/DialogComponents.h"
#include "forms/Eingabe.h"
#include "forms/QtText.h"
#include "forms/Rights.h"
#include "log/MessageBox.h"
#include "log/TranslationLoad.h"
#include "platform/datetime/DateTime.h"
#include "platform/errors/Errors.h"
#include "platform/text/Text.h"

bool g_bMdiMode = false;

namespace {

bool PlatformCtrlShiftDown() {
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  return (keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier);
}

// An event handler must not let an exception into Qt's event loop. The library's own silent
// exception ends the operation after its report; anything else is reported here.
template <typename F>
void RunHandler(F fn) {
  try {
    fn();
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    GMessageBox(std::string("Exception ") + e.ClassName() + ", " + e.Message(), 0x10);
  }
}

// A caption as the user reads it: an accelerator's "&" dropped, "&&" a plain "&".
std::string WithoutAccelerator(const std::string& sCaption) {
  std::string sPlain;
  for (size_t i = 0; i < sCaption.size(); ++i) {
    if (sCaption[i] == '&' && ++i == sCaption.size()) break;
    sPlain += sCaption[i];
  }
  return sPlain;
}

// The letter a caption's accelerator marks ("Kalender &gewünscht": 'g'), 0 when none.
char AcceleratorOf(const std::string& sCaption) {
  for (size_t i = 0; i + 1 < sCaption.size(); ++i) {
    if (sCaption[i] != '&') continue;
    if (sCaption[i + 1] != '&') return sCaption[i + 1];
    ++i;
  }
  return 0;
}

// A plain wording as a caption: its "&" doubled, and the design's accelerator put back before
// the first letter that matches it, so that Alt + that letter still reaches the field.
std::string WithAccelerator(const std::string& sPlain, char cAccelerator) {
  std::string sCaption;
  bool bPlaced = cAccelerator == 0;
  const std::string sLetter = LowerCase(std::string(1, cAccelerator));
  for (const char c : sPlain) {
    if (!bPlaced && LowerCase(std::string(1, c)) == sLetter) {
      sCaption += '&';
      bPlaced = true;
    }
    sCaption += c;
    if (c == '&') sCaption += '&';
  }
  return sCaption;
}

}  // namespace

bool (*g_pfnCtrlShiftDown)() = PlatformCtrlShiftDown;

TDialog::TDialog(const std::string& sDesignCaption, bool bSizeable, QWidget* pParent)
    : QDialog(pParent), m_sDesignCaption(sDesignCaption), m_bSizeable(bSizeable) {
  setWindowTitle(GToQString(sDesignCaption));
  m_pPopupMenuTranslate = new QMenu(this);
  m_pPopupMenuTranslate->setObjectName("PopupMenuTranslate");
  m_pPopupMenuUmbenennen = new QAction(GSourceText("Umbenennen"), m_pPopupMenuTranslate);
  m_pPopupMenuUmbenennen->setObjectName("PopupMenuUmbenennen");
  m_pPopupMenuTranslate->addAction(m_pPopupMenuUmbenennen);
  connect(m_pPopupMenuUmbenennen, &QAction::triggered, this,
          [this] { PopupMenuUmbenennenClick(); });
}

TDialog::~TDialog() {
  if (g_bTerminating || g_bUnattended) return;
  try {
    SaveWindowPos();
  } catch (...) {
    // A dialog that goes away must not fail for its position; the next show centres it.
  }
}

std::string TDialog::Caption() const { return GFromQString(windowTitle()); }
void TDialog::SetCaption(const std::string& sCaption) { setWindowTitle(GToQString(sCaption)); }

int TDialog::ShowModal() { return exec(); }

void TDialog::reject() { done(MR_CANCEL); }

void TDialog::Loaded() {
  if (!testAttribute(Qt::WA_Resized)) adjustSize();
  m_iDesignWidth = width();
  m_iDesignHeight = height();
  if (m_bMinDesignSize) setMinimumSize(m_iDesignWidth, m_iDesignHeight);

  m_slTexts.Clear();
  m_slNames.Clear();
  CollectTexts();
  TranslateTexts();
  AttachRenameHooks();
  if (!m_bSizeable) {
    // Translated texts may be longer than the German ones; the dialog keeps its design size
    // unless they need more.
    adjustSize();
    setFixedSize(std::max(width(), m_iDesignWidth), std::max(height(), m_iDesignHeight));
  }

  if (GDbConnected()) GLogInsert(2, Caption(), "", Now(), g_dCurrentBnr, "");
  if (!(g_Qalmo.diagnosemodus && g_pfnCtrlShiftDown()))
    SetCaption(Caption() + " " + DIALOG_VERSION_TEXT);
  WatchKeys();
}

void TDialog::CollectTexts() {
  m_slNames.Add(GFromQString(objectName()));
  m_slTexts.Add(Caption());
  for (QObject* pComponent : GDialogComponents(this)) {
    const std::string sClass = GComponentClass(pComponent);
    const std::string sName = GFromQString(pComponent->objectName());
    for (const std::string& sText : GComponentTexts(pComponent, sClass)) {
      m_slNames.Add(sName);
      m_slTexts.Add(sText);
    }
  }
}

void TDialog::TranslateTexts() {
  int iIndex = 0;
  SetCaption(GTranslate(m_slTexts[iIndex++]));
  for (QObject* pComponent : GDialogComponents(this)) {
    const std::string sClass = GComponentClass(pComponent);
    const int iParts = static_cast<int>(GComponentTexts(pComponent, sClass).size());
    const bool bKeep = GComponentTag(pComponent) == -1 && GKeepsTextWithTagMinusOne(sClass);
    for (int iPart = 0; iPart < iParts && iIndex < m_slTexts.Count(); ++iPart, ++iIndex) {
      if (!bKeep) GSetComponentText(pComponent, sClass, iPart, GTranslate(m_slTexts[iIndex]));
    }
  }
}

void TDialog::AttachRenameHooks() {
  for (QObject* pComponent : GDialogComponents(this)) {
    auto* pWidget = qobject_cast<QWidget*>(pComponent);
    const std::string sClass = GComponentClass(pComponent);
    // A rename finds its text by the component's name; a component without one would take
    // another's text.
    if (pWidget == nullptr || GComponentTag(pComponent) == -1 || pComponent->objectName().isEmpty())
      continue;
    const std::vector<std::string> aTexts = GComponentTexts(pComponent, sClass);
    if (aTexts.empty() || aTexts[0].empty()) continue;
    if (GRenamesByDoubleClick(sClass)) pWidget->setProperty("renameByDoubleClick", true);
    // A widget that brings its own context menu keeps it.
    if (GRenamesByPopup(sClass) && pWidget->contextMenuPolicy() != Qt::CustomContextMenu &&
        pWidget->contextMenuPolicy() != Qt::ActionsContextMenu) {
      pWidget->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(pWidget, &QWidget::customContextMenuRequested, this,
              [this, pWidget](const QPoint& pt) {
                m_pPopupComponent = pWidget;
                m_pPopupMenuTranslate->popup(pWidget->mapToGlobal(pt));
              });
    }
  }
}

void TDialog::WatchKeys() {
  // Key preview: every key of a child passes the form first. Widgets added after Loaded()
  // are picked up when the dialog is shown.
  for (QWidget* pChild : findChildren<QWidget*>()) pChild->installEventFilter(this);
}

void TDialog::PopupMenuUmbenennenClick() {
  QObject* pComponent = m_pPopupComponent;
  if (pComponent != nullptr) RunHandler([&] { RenameCaption(pComponent, true); });
}

void TDialog::RenameCaption(QObject* pComponent, bool bTell) {
  const int iRights = GCheckRights(g_sCurrentUser, g_sCurrentPassword, "CONFIGBESCHR", true, false);
  if ((iRights & RIGHT_UPDATE) == 0) {
    if (bTell)
      GMessageBox(Cp1252("Sie haben keine Berechtigung zum Ändern der Beschriftungen!"), 0x40);
    return;
  }
  const std::string sName = GFromQString(pComponent->objectName());
  int iIndex = -1;
  for (int i = 0; i < m_slNames.Count(); ++i)
    if (m_slNames[i] == sName) iIndex = i;
  if (iIndex < 0) return;
  // The catalogue knows a text by its core: "&Bezeichnung:" is found as "Bezeichnung", the
  // marks around it stay the design's. So the user words the core only, as it reads (without
  // an accelerator's "&", which is put back before the same letter), and the wording is
  // stored under the core.
  const std::string sSource = m_slTexts[iIndex];
  const std::string sKey = GSplitTranslationText(sSource).sCore;
  const std::string sClass = GComponentClass(pComponent);
  const std::string sCurrent = GTranslate(sKey);

  std::string sNew;
  {
    TEingabe dialog(this);
    dialog.SetPrompt(GTranslate("Neue Beschriftung eingeben"));
    dialog.Edit1->setText(GToQString(WithoutAccelerator(sCurrent)));
    if (dialog.ShowModal() != MR_OK) return;
    sNew = WithAccelerator(Trim(GFromQString(dialog.Edit1->text())), AcceleratorOf(sCurrent));
  }
  if (GSetUserTranslation("Qalmo.txt", sKey, sNew, g_iSprache) == 0) return;
  // What the catalogue now gives for the text, so the window shows at once what every later
  // start shows (an empty wording brings the design's text back).
  if (GRenameApplies(sClass)) GSetComponentText(pComponent, sClass, 0, GTranslate(sSource));
}

void TDialog::setVisible(bool bVisible) {
  if (bVisible && !isVisible()) {
    m_bShown = true;
    RunHandler([this] { LoadWindowPos(); });
  } else if (!bVisible && isVisible()) {
    m_rcLeft = frameGeometry();
  }
  QDialog::setVisible(bVisible);
  // Its expose tells when the window manager has framed the window.
  if (bVisible && windowHandle() != nullptr) windowHandle()->installEventFilter(this);
}

void TDialog::showEvent(QShowEvent* pEvent) {
  setAttribute(Qt::WA_DeleteOnClose, m_bFreeOnClose);
  WatchKeys();
  QDialog::showEvent(pEvent);
}

void TDialog::closeEvent(QCloseEvent* pEvent) {
  setAttribute(Qt::WA_DeleteOnClose, m_bFreeOnClose);
  QDialog::closeEvent(pEvent);
}

bool TDialog::FormKeyDown(QKeyEvent* pEvent) {
  const int iKey = pEvent->key();
  if (m_bNoKeyNavigation == 0) {
    QWidget* pActive = focusWidget();
    const std::string sClass = pActive != nullptr ? GComponentClass(pActive) : "";
    const bool bNavigates = pActive != nullptr && sClass != "TRichEdit" && sClass != "TStringGrid";
    if (bNavigates && (iKey == Qt::Key_Return || iKey == Qt::Key_Enter || iKey == Qt::Key_Down)) {
      // Posted, as the platform's next-control message was: the key still reaches the field
      // (Enter presses the default button).
      QMetaObject::invokeMethod(
          this, [this] { focusNextPrevChild(true); }, Qt::QueuedConnection);
      if (iKey == Qt::Key_Down) return true;
    } else if (bNavigates && iKey == Qt::Key_Up) {
      QMetaObject::invokeMethod(
          this, [this] { focusNextPrevChild(false); }, Qt::QueuedConnection);
      return true;
    }
  }
  if (iKey == Qt::Key_Escape) {
    close();
    return true;
  }
  return false;
}

void TDialog::keyPressEvent(QKeyEvent* pEvent) {
  // A key of a child that the child left alone comes here after the preview has seen it.
  QWidget* pFocus = focusWidget();
  const bool bPreviewed = pFocus != nullptr && pFocus != this;
  if (bPreviewed || !FormKeyDown(pEvent)) QDialog::keyPressEvent(pEvent);
}

bool TDialog::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pWatched == windowHandle()) FrameShown(pEvent);
  // Only keys of this window: its popup menu and the dialogs it opens are windows of their own.
  auto* pWidget = qobject_cast<QWidget*>(pWatched);
  if (pWidget == nullptr || pWidget->window() != this)
    return QDialog::eventFilter(pWatched, pEvent);
  if (pEvent->type() == QEvent::KeyPress && isVisible()) {
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    if (FormKeyDown(pKey)) return true;
  } else if (pEvent->type() == QEvent::MouseButtonDblClick &&
             pWatched->property("renameByDoubleClick").toBool()) {
    RunHandler([&] { RenameCaption(pWatched, false); });
    return true;
  }
  return QDialog::eventFilter(pWatched, pEvent);
}
