#pragma once
// TDialog: the base of the system's dialog forms. Every dialog derived from it
// - has its visible texts translated into the current language when it is created; the texts
//   and their components are kept in m_slTexts / m_slNames (entry 0: the form and its caption),
//   the classes and their order as forms/DialogComponents.h describes;
// - lets a user with the right CONFIGBESCHR change a label, static text, check box or radio
//   button caption ("Umbenennen" in its context menu, or a double click on a label), stored as
//   the site's own translation so that every dialog showing that text gets the new wording;
// - opens where the user last left it (CONFIG, per user, WPOS_ keys + the design caption),
//   kept on the available desktop, or centred without a database connection; the place (and,
//   for sizeable dialogs, the size) is saved when the dialog is destroyed;
// - moves between fields with Enter and the arrow keys and closes with Escape;
// - carries the version text in its caption and writes a GLLOG audit row when it is created.
//
// Derived forms build their widgets in their constructor (each with an object name) and call
// Loaded() at its end, which stands for the moment the form resource has been read.
// Modal results use the platform's numbers (MR_OK 1, MR_CANCEL 2, MR_NO 7): ShowModal returns
// them. Main (GUI) thread only.

#include <QDialog>
#include <QPointer>
#include <string>

#include "forms/WindowPos.h"
#include "platform/text/StringList.h"

class QMenu;
class QAction;

// Nothing in this system sets it; a program that shows dialogs as MDI children would.
extern bool g_bMdiMode;
// Whether Ctrl and Shift are both held at this moment: the platform's key state unless a test
// replaces it.
extern bool (*g_pfnCtrlShiftDown)();

// The version text of the caption.
inline constexpr const char* DIALOG_VERSION_TEXT = "4.1.1.71 14";

inline constexpr int MR_OK = 1;
inline constexpr int MR_CANCEL = 2;
inline constexpr int MR_NO = 7;

class TDialog : public QDialog {
  Q_OBJECT

public:
  // sDesignCaption: the caption as designed (Windows-1252), also the suffix of the window
  // position keys. bSizeable: the border lets the user size the dialog (its size is saved).
  explicit TDialog(const std::string& sDesignCaption, bool bSizeable = false,
                   QWidget* pParent = nullptr);
  ~TDialog() override;

  // Shows the dialog modally; the modal result (MR_CANCEL when it was closed).
  int ShowModal();

  // Showing places the window first (LoadWindowPos), so that the window manager puts its
  // frame there.
  void setVisible(bool bVisible) override;

  // The caption as the system's text.
  std::string Caption() const;
  void SetCaption(const std::string& sCaption);

  // Asks for a new wording of pComponent's text (see the header comment). bTell: a refusal
  // for lack of the right is reported (from the popup menu), else silent (double click).
  void RenameCaption(QObject* pComponent, bool bTell);

  std::string m_sDesignCaption;
  int m_bNoKeyNavigation = 0;   // non-zero: Enter and the arrows are left to the controls
  bool m_bFreeOnClose = false;  // closing deletes the dialog (later, from the event loop)
  TStringList m_slTexts;        // untranslated texts
  TStringList m_slNames;        // the component's object name for each text
  int m_iDesignWidth = 0;
  int m_iDesignHeight = 0;
  bool m_bMinDesignSize = false;  // the dialog cannot be made smaller than designed
  const bool m_bSizeable;

  QMenu* PopupMenuTranslate() const { return m_pPopupMenuTranslate; }
  QAction* PopupMenuUmbenennen() const { return m_pPopupMenuUmbenennen; }

protected:
  // The end of construction: design size, texts collected and translated, rename hooks,
  // audit row, version text. Derived constructors call it once, after building the widgets.
  void Loaded();

  void showEvent(QShowEvent* pEvent) override;
  void closeEvent(QCloseEvent* pEvent) override;
  void keyPressEvent(QKeyEvent* pEvent) override;
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
  void reject() override;

  // Key preview: Enter, Down and Up move between fields unless m_bNoKeyNavigation or the
  // focus is in a rich edit or a string grid; Escape closes. True when the key was used up.
  virtual bool FormKeyDown(QKeyEvent* pEvent);

  // The saved values are the outer frame's left, top, width and height, as the user sees the
  // window (and as every program of the product saves them).
  void LoadWindowPos();
  void SaveWindowPos();

private:
  // Puts the window where LoadWindowPos decided, for a frame of this size around it. The
  // frame is known only once the window manager has framed the window: until then the frame
  // of the last dialog of its kind stands in, and the first expose places it once more.
  void PlaceWindow(const QMargins& frame);
  QMargins ExpectedFrame() const;
  void FrameShown(QEvent* pEvent);
  void CollectTexts();
  void TranslateTexts();
  void AttachRenameHooks();
  void WatchKeys();
  void PopupMenuUmbenennenClick();

  QMenu* m_pPopupMenuTranslate = nullptr;
  QAction* m_pPopupMenuUmbenennen = nullptr;
  QPointer<QObject> m_pPopupComponent;  // the component whose menu is open
  bool m_bShown = false;                // a window never shown has no place to save
  TSavedWindowPos m_SavedPos;           // as LoadWindowPos read them
  QSize m_szUnplaced;                   // the size before LoadWindowPos changed it
  bool m_bPlacePending = false;         // placed before the frame was known
  bool m_bFramed = false;               // the window manager has framed the window
  QRect m_rcLeft;                       // the frame when the window was last hidden
};
