#pragma once
// The message box as a window: draws the model TGlobalMessageBox (log/GlobalMessageBox.h) as
// the form looked - the header "Mitteilung" n "von" m with the arrow buttons that browse the
// messages log, the icon, the read-only text and up to four buttons where the model put them
// - and reports the user's choice back to the model. TQtMessageBoxView is the view that GUI
// programs install (forms/QtDialogs.h). Main (GUI) thread only.

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

#include "log/MessageBoxView.h"

class QLabel;
class QPushButton;
class QTextEdit;
class QTimer;
class QToolButton;
class TGlobalMessageBox;

class TMessageBoxWindow : public QDialog {
  Q_OBJECT

public:
  explicit TMessageBoxWindow(TGlobalMessageBox& box, QWidget* pParent = nullptr);

  // Takes over everything the model says: caption, icon, counters, text, buttons, size.
  void Render();
  // The model's text width: a text's width on the form's canvas, in pixels. It measures with
  // a copy of the form's font, so it stays valid when the window goes.
  std::function<int(const std::string&)> TextWidth() const;

  // The poll timer of a modal display (2000 ms, running only then) and its tick.
  QTimer* Timer1() const { return m_pTimer1; }
  void Timer1Timer();

  bool Modal() const { return m_bModal; }
  const TGlobalMessageBox& Box() const { return m_Box; }
  int ShowModalBox();
  void ShowModelessBox();

  QLabel* Label1;
  QLabel* MsgCnt;
  QLabel* Label2;
  QLabel* MsgAll;
  QToolButton* SpeedButtonDown;
  QToolButton* SpeedButtonUp;
  QLabel* Image1;
  QLabel* MsgFrame;
  QTextEdit* Msg;
  std::array<QPushButton*, 4> m_aButtons{};

protected:
  void reject() override;
  void closeEvent(QCloseEvent* pEvent) override;
  void resizeEvent(QResizeEvent* pEvent) override;

private:
  void ButtonClick(int iButton);
  void SpeedButtonUpDownClick(bool bUp);
  void ShowMessageText();
  void PlaceControls();

  TGlobalMessageBox& m_Box;
  QTimer* m_pTimer1;
  bool m_bModal = false;
};

class TQtMessageBoxView : public TMessageBoxView {
public:
  TQtMessageBoxView();
  ~TQtMessageBoxView() override;

  void ShowModeless(TGlobalMessageBox& box) override;
  int ShowModal(TGlobalMessageBox& box) override;
  void ShowPlainMessage(const std::string& sText) override;
  void ProcessMessages() override;

  // The window of box, created on first use and again when the process made a new box.
  TMessageBoxWindow& Window(TGlobalMessageBox& box);

private:
  std::unique_ptr<TMessageBoxWindow> m_pWindow;
};
