#include "tests/forms/XDesktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

constexpr int START_WAIT_MS = 10000;
constexpr int POLL_MS = 10;

// The full name of a program on PATH; empty when there is none.
std::string FindProgram(const std::string& sName) {
  const char* pszPath = std::getenv("PATH");
  std::string sPath = pszPath != nullptr ? pszPath : "/usr/bin:/bin";
  size_t iStart = 0;
  while (iStart <= sPath.size()) {
    const size_t iEnd = std::min(sPath.find(':', iStart), sPath.size());
    const std::string sFile = sPath.substr(iStart, iEnd - iStart) + "/" + sName;
    if (iEnd > iStart && access(sFile.c_str(), X_OK) == 0) return sFile;
    iStart = iEnd + 1;
  }
  return "";
}

// Starts sProgram with vsArgs, its output to /dev/null, with the variables of vsEnv
// ("NAME=value") added; iKeepFd stays open in the child. The child's process id.
pid_t Start(const std::string& sProgram, const std::vector<std::string>& vsArgs,
            const std::vector<std::string>& vsEnv, int iKeepFd = -1) {
  std::vector<std::string> vsArgv{sProgram};
  vsArgv.insert(vsArgv.end(), vsArgs.begin(), vsArgs.end());
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The child: only async-signal-safe work would be strictly right after fork in a threaded
  // program; this is the usual compromise of test harnesses and ends in exec at once.
  setsid();
  const int fdNull = open("/dev/null", O_RDWR);
  dup2(fdNull, STDIN_FILENO);
  dup2(fdNull, STDOUT_FILENO);
  dup2(fdNull, STDERR_FILENO);
  if (iKeepFd >= 0) fcntl(iKeepFd, F_SETFD, 0);
  for (const std::string& s : vsEnv) putenv(strdup(s.c_str()));
  std::vector<char*> argv;
  for (std::string& s : vsArgv) argv.push_back(s.data());
  argv.push_back(nullptr);
  execv(sProgram.c_str(), argv.data());
  _exit(127);
}

// Ends a child: SIGTERM, and SIGKILL when it has not gone after a while.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  QElapsedTimer timer;
  timer.start();
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (timer.elapsed() > START_WAIT_MS) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return;
    }
    QThread::msleep(POLL_MS);
  }
}

bool Ended(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

// Polls fnDone without Qt's events (the server and the window manager are other processes).
bool PollUntil(const std::function<bool()>& fnDone, int iMaxMs) {
  QElapsedTimer timer;
  timer.start();
  while (!fnDone()) {
    if (timer.elapsed() > iMaxMs) return false;
    QThread::msleep(POLL_MS);
  }
  return true;
}

}  // namespace

CXDesktop::CXDesktop() {
  const std::string sServer = FindProgram("Xvfb");
  if (sServer.empty()) {
    m_sWhyNot = "Xvfb is not installed (scripts/install-deps installs the package xvfb)";
    return;
  }
  int aPipe[2];
  if (pipe2(aPipe, O_CLOEXEC) != 0) {
    m_sWhyNot = std::string("no pipe for Xvfb: ") + std::strerror(errno);
    return;
  }
  // -displayfd: the server takes the first free display number and tells it when it accepts
  // connections, so tests running at the same time never meet on one display.
  m_pidServer =
      Start(sServer,
            {"-displayfd", std::to_string(aPipe[1]), "-screen", "0",
             std::to_string(XDESKTOP_WIDTH) + "x" + std::to_string(XDESKTOP_HEIGHT) + "x24",
             "-nolisten", "tcp", "-noreset"},
            {}, aPipe[1]);
  close(aPipe[1]);
  std::string sNumber;
  pollfd pfd{aPipe[0], POLLIN, 0};
  char c = 0;
  while (poll(&pfd, 1, START_WAIT_MS) == 1 && read(aPipe[0], &c, 1) == 1 && c != '\n') sNumber += c;
  close(aPipe[0]);
  if (sNumber.empty()) {
    m_sWhyNot = "Xvfb did not start (no display number within 10 s)";
    Stop(m_pidServer);
    m_pidServer = -1;
    return;
  }
  m_sDisplay = ":" + sNumber;
  m_pHome = std::make_unique<CTempDir>();
  int iScreen = 0;
  xcb_connection_t* pConnection = xcb_connect(m_sDisplay.c_str(), &iScreen);
  if (xcb_connection_has_error(pConnection)) {
    xcb_disconnect(pConnection);
    m_sWhyNot = "cannot connect to Xvfb on " + m_sDisplay;
    Stop(m_pidServer);
    m_pidServer = -1;
    return;
  }
  m_pConnection = pConnection;
  m_ulRoot = xcb_setup_roots_iterator(xcb_get_setup(m_pConnection)).data->root;
}

CXDesktop::~CXDesktop() {
  StopWindowManager();
  if (m_pConnection != nullptr) xcb_disconnect(m_pConnection);
  Stop(m_pidServer);
}

unsigned long CXDesktop::Atom(const char* pszName) const {
  xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(
      m_pConnection,
      xcb_intern_atom(m_pConnection, 0, static_cast<uint16_t>(std::strlen(pszName)), pszName),
      nullptr);
  const unsigned long ulAtom = pReply != nullptr ? pReply->atom : 0;
  std::free(pReply);
  return ulAtom;
}

unsigned long CXDesktop::SelectionOwner(unsigned long ulSelection) const {
  xcb_get_selection_owner_reply_t* pReply = xcb_get_selection_owner_reply(
      m_pConnection, xcb_get_selection_owner(m_pConnection, ulSelection), nullptr);
  const unsigned long ulOwner = pReply != nullptr ? pReply->owner : 0;
  std::free(pReply);
  return ulOwner;
}

void CXDesktop::StopWindowManager() {
  if (m_pidWindowManager <= 0) return;
  Stop(m_pidWindowManager);
  m_pidWindowManager = -1;
  // Its windows go back to the root when it has gone; the next one takes them over.
  if (m_pConnection != nullptr) {
    const unsigned long ulWmSelection = Atom("WM_S0");
    PollUntil([&] { return SelectionOwner(ulWmSelection) == 0; }, START_WAIT_MS);
  }
}

bool CXDesktop::UseWindowManager(const std::string& sName, std::string& sWhyNot) {
  if (!Running()) {
    sWhyNot = m_sWhyNot;
    return false;
  }
  const std::string sProgram = FindProgram(sName);
  if (sProgram.empty()) {
    sWhyNot = sName + " is not installed (scripts/install-deps installs the package " + sName + ")";
    return false;
  }
  StopWindowManager();
  const std::vector<std::string> vsEnv{"DISPLAY=" + m_sDisplay, "HOME=" + m_pHome->Path(),
                                       "XDG_CONFIG_HOME=" + m_pHome->Path() + "/.config"};
  m_pidWindowManager = Start(sProgram, {}, vsEnv);
  // A window manager owns the selection WM_S0 of its screen while it manages it (ICCCM 2.0),
  // and announces itself on the root window (EWMH) once it has set itself up.
  const unsigned long ulWmSelection = Atom("WM_S0");
  const unsigned long ulCheck = Atom("_NET_SUPPORTING_WM_CHECK");
  const bool bUp = PollUntil(
      [&] {
        if (Ended(m_pidWindowManager)) return true;
        if (SelectionOwner(ulWmSelection) == 0) return false;
        xcb_get_property_reply_t* pReply = xcb_get_property_reply(
            m_pConnection,
            xcb_get_property(m_pConnection, 0, m_ulRoot, ulCheck, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool bAnnounced = pReply != nullptr && xcb_get_property_value_length(pReply) == 4;
        std::free(pReply);
        return bAnnounced;
      },
      START_WAIT_MS);
  // Announced is not yet at work: a window manager may still load its theme and fonts before it
  // looks at a new window, and on a loaded machine that takes seconds. A window of our own that
  // it frames shows that it handles windows now.
  if (!bUp || Ended(m_pidWindowManager) || !FramesAProbeWindow()) {
    sWhyNot = sName + " did not come up on " + m_sDisplay + " within 10 s";
    if (!Ended(m_pidWindowManager)) Stop(m_pidWindowManager);
    m_pidWindowManager = -1;
    return false;
  }
  return true;
}

bool CXDesktop::FramesAProbeWindow() const {
  // A window mapped while the window manager still sets itself up may be passed over for good
  // (openbox does so): each probe that is not framed in time goes, and a new one is mapped,
  // given twice as long, until one is framed.
  QElapsedTimer timer;
  timer.start();
  for (int iWaitMs = 100; timer.elapsed() < START_WAIT_MS; iWaitMs *= 2) {
    const xcb_window_t probe = xcb_generate_id(m_pConnection);
    xcb_create_window(m_pConnection, XCB_COPY_FROM_PARENT, probe,
                      static_cast<xcb_window_t>(m_ulRoot), 0, 0, 40, 30, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(m_pConnection, probe);
    xcb_flush(m_pConnection);
    const bool bFramed = PollUntil([&] { return Framed(probe); }, iWaitMs);
    xcb_destroy_window(m_pConnection, probe);
    xcb_flush(m_pConnection);
    if (bFramed) return true;
  }
  return false;
}

namespace {

// The ancestor of ulWindow right below the root; the window itself when it is a child of it.
xcb_window_t TopAncestor(xcb_connection_t* pConnection, xcb_window_t ulWindow) {
  xcb_window_t w = ulWindow;
  for (;;) {
    xcb_query_tree_reply_t* pTree =
        xcb_query_tree_reply(pConnection, xcb_query_tree(pConnection, w), nullptr);
    if (pTree == nullptr) return w;
    const xcb_window_t parent = pTree->parent;
    const xcb_window_t root = pTree->root;
    std::free(pTree);
    if (parent == root || parent == XCB_WINDOW_NONE) return w;
    w = parent;
  }
}

}  // namespace

QRect CXDesktop::FrameOf(unsigned long ulWindow) const {
  const xcb_window_t frame = TopAncestor(m_pConnection, static_cast<xcb_window_t>(ulWindow));
  xcb_get_geometry_reply_t* pGeometry =
      xcb_get_geometry_reply(m_pConnection, xcb_get_geometry(m_pConnection, frame), nullptr);
  if (pGeometry == nullptr) return {};
  const int iBorder = pGeometry->border_width;
  const QRect rc(pGeometry->x, pGeometry->y, pGeometry->width + 2 * iBorder,
                 pGeometry->height + 2 * iBorder);
  std::free(pGeometry);
  return rc;
}

bool CXDesktop::Framed(unsigned long ulWindow) const {
  const auto w = static_cast<xcb_window_t>(ulWindow);
  xcb_get_window_attributes_reply_t* pAttributes = xcb_get_window_attributes_reply(
      m_pConnection, xcb_get_window_attributes(m_pConnection, w), nullptr);
  const bool bViewable = pAttributes != nullptr && pAttributes->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(pAttributes);
  return bViewable && TopAncestor(m_pConnection, w) != w;
}

void CXDesktop::MoveResizeLikeUser(unsigned long ulWindow, const QPoint& ptFrame,
                                   const QSize& szClient) {
  // _NET_MOVERESIZE_WINDOW (EWMH): north-west gravity, so x and y are the frame's corner;
  // x and y given, width and height too unless szClient is empty; sent by a pager, which
  // window managers obey as the user.
  constexpr uint32_t GRAVITY_NORTH_WEST = 1;
  constexpr uint32_t X_AND_Y = (1u << 8) | (1u << 9);
  constexpr uint32_t WIDTH_AND_HEIGHT = (1u << 10) | (1u << 11);
  constexpr uint32_t FROM_PAGER = 2u << 12;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(ulWindow);
  event.type = static_cast<xcb_atom_t>(Atom("_NET_MOVERESIZE_WINDOW"));
  event.data.data32[0] =
      GRAVITY_NORTH_WEST | X_AND_Y | (szClient.isEmpty() ? 0 : WIDTH_AND_HEIGHT) | FROM_PAGER;
  event.data.data32[1] = static_cast<uint32_t>(ptFrame.x());
  event.data.data32[2] = static_cast<uint32_t>(ptFrame.y());
  event.data.data32[3] = static_cast<uint32_t>(szClient.width());
  event.data.data32[4] = static_cast<uint32_t>(szClient.height());
  xcb_send_event(m_pConnection, 0, static_cast<xcb_window_t>(m_ulRoot),
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(m_pConnection);
}

bool GWaitUntil(const std::function<bool()>& fnDone, int iMaxMs) {
  QElapsedTimer timer;
  timer.start();
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, POLL_MS);
    if (fnDone()) return true;
    if (timer.elapsed() > iMaxMs) return false;
    QThread::msleep(1);
  }
}
