#pragma once
// A real desktop for the widget tests that only a window manager can show (frames, placement,
// the screen's available area): an Xvfb server on a display number of its own choosing with
// one 1280 x 800 screen, and on it one window manager at a time (openbox, icewm). Windows are
// read and moved through the X server itself (xcb), as the window manager and the user see
// them, not through Qt's view of them.
//
// The test program makes one CXDesktop before its QApplication and points Qt's xcb platform at
// it (DISPLAY); a test chooses its window manager with UseWindowManager. Programs that are not
// installed are reported, so that the test can skip with the reason. Main thread only.

#include <sys/types.h>

#include <QRect>
#include <functional>
#include <memory>
#include <string>

class CTempDir;
struct xcb_connection_t;

inline constexpr int XDESKTOP_WIDTH = 1280;
inline constexpr int XDESKTOP_HEIGHT = 800;

class CXDesktop {
public:
  // Starts Xvfb; Running() tells whether it did, WhyNot() why not.
  CXDesktop();
  ~CXDesktop();
  CXDesktop(const CXDesktop&) = delete;
  CXDesktop& operator=(const CXDesktop&) = delete;

  bool Running() const { return m_pConnection != nullptr; }
  const std::string& WhyNot() const { return m_sWhyNot; }
  // ":N", for DISPLAY.
  const std::string& Display() const { return m_sDisplay; }

  // Ends the window manager that runs (if any) and starts sName, waiting until it manages the
  // screen and frames a window mapped on it. False with the reason in sWhyNot when it is not
  // installed or does not come up.
  bool UseWindowManager(const std::string& sName, std::string& sWhyNot);

  // The outer rectangle of a top-level window as the X server has it: the window manager's
  // frame around it (or the window itself without one), in screen coordinates.
  QRect FrameOf(unsigned long ulWindow) const;
  // Whether the window is mapped and shown inside a frame of the window manager.
  bool Framed(unsigned long ulWindow) const;
  // Asks the window manager to put the frame's top-left corner at ptFrame and, unless szClient
  // is empty, to give the window (without frame) that size, as a user dragging it would.
  void MoveResizeLikeUser(unsigned long ulWindow, const QPoint& ptFrame, const QSize& szClient);

private:
  void StopWindowManager();
  // Maps windows of its own until the window manager frames one (false when none is within
  // 10 s); they are gone afterwards.
  bool FramesAProbeWindow() const;
  unsigned long Atom(const char* pszName) const;
  unsigned long SelectionOwner(unsigned long ulSelection) const;

  std::string m_sWhyNot;
  std::string m_sDisplay;
  pid_t m_pidServer = -1;
  pid_t m_pidWindowManager = -1;
  std::unique_ptr<CTempDir> m_pHome;  // the window managers' own settings stay in here
  xcb_connection_t* m_pConnection = nullptr;
  unsigned long m_ulRoot = 0;
};

// Runs Qt's events until fnDone answers true or iMaxMs have passed; fnDone's last answer.
bool GWaitUntil(const std::function<bool()>& fnDone, int iMaxMs = 5000);
