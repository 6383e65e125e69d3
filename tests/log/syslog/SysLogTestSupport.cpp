#include "tests/log/syslog/SysLogTestSupport.h"

#include <fstream>
#include <iterator>
#include <memory>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "common/Globals.h"
#include "log/GlobalMessageBox.h"
#include "log/MessageBoxView.h"

extern char** environ;

namespace {

class TRecordingView : public TMessageBoxView {
public:
  explicit TRecordingView(TShownMessages& shown) : m_Shown(shown) {}
  void ShowModeless(TGlobalMessageBox& box) override {
    m_Shown.vsBox.push_back(box.m_sMsg);
    box.Button1Click();
  }
  int ShowModal(TGlobalMessageBox& box) override {
    m_Shown.vsBox.push_back(box.m_sMsg);
    box.EndModal(1);
    return 1;
  }
  void ShowPlainMessage(const std::string& sText) override { m_Shown.vsPlain.push_back(sText); }

private:
  TShownMessages& m_Shown;
};

}  // namespace

TDateTime TestNow() { return EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45); }

void TLogDirTest::SetUp() {
  char acTemplate[] = "/tmp/velqor-log-XXXXXX";
  ASSERT_NE(mkdtemp(acTemplate), nullptr);
  m_Dir = acTemplate;
  m_OldCwd = fs::current_path();
  fs::current_path(m_Dir);
  g_sStartDir = m_Dir.string();
  g_Qalmo.nologfiles = false;
  g_Qalmo.diagnosemodus = false;
  SetClock(TestNow);
  // Each test owns its record; the view outlives it only until the next SetUp replaces it.
  static TShownMessages s_Shown;
  s_Shown = {};
  m_pShown = &s_Shown;
  InstallRecordingView(s_Shown);
}

void InstallRecordingView(TShownMessages& shown) {
  GSetMessageBoxView(std::make_unique<TRecordingView>(shown));
  // The box exists without a messages log, so that no message of one test is logged into the
  // directory of an earlier one; tests that want a messages log set one.
  GCreateGlobalMessageBox().m_pMessageLog = nullptr;
}

pid_t SpawnSelf(const std::vector<std::string>& vsArgs, int iStdin, int iStdout) {
  std::vector<std::string> vsAll = {"/proc/self/exe"};
  vsAll.insert(vsAll.end(), vsArgs.begin(), vsArgs.end());
  std::vector<char*> vpArgs;
  for (std::string& s : vsAll) vpArgs.push_back(s.data());
  vpArgs.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (iStdin >= 0) posix_spawn_file_actions_adddup2(&actions, iStdin, 0);
  if (iStdout >= 0) posix_spawn_file_actions_adddup2(&actions, iStdout, 1);
  pid_t pid = 0;
  const int iErr = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, vpArgs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(iErr, 0) << "cannot start a copy of the test program";
  return iErr == 0 ? pid : -1;
}

int WaitExitCode(pid_t pid) {
  int iStatus = 0;
  if (pid <= 0 || waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus)) return -1;
  return WEXITSTATUS(iStatus);
}

std::string ReadToEnd(int iFd) {
  std::string sData;
  char acBuf[4096];
  for (;;) {
    const ssize_t n = read(iFd, acBuf, sizeof acBuf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    sData.append(acBuf, static_cast<size_t>(n));
  }
  close(iFd);
  return sData;
}

void TLogDirTest::TearDown() {
  GCreateGlobalMessageBox().m_pMessageLog = nullptr;
  SetClock({});
  SetSleep(nullptr);
  g_sStartDir.clear();
  g_Qalmo.nologfiles = false;
  g_Qalmo.diagnosemodus = false;
  fs::current_path(m_OldCwd);
  std::error_code ec;
  fs::remove_all(m_Dir, ec);
}

std::string TLogDirTest::ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void TLogDirTest::WriteAll(const fs::path& path, const std::string& sContent) {
  std::ofstream(path, std::ios::binary) << sContent;
}

std::vector<std::string> TLogDirTest::Names(const fs::path& dir) {
  std::vector<std::string> vsNames;
  for (const auto& entry : fs::directory_iterator(dir)) vsNames.push_back(entry.path().filename());
  std::sort(vsNames.begin(), vsNames.end());
  return vsNames;
}

int TLogDirTest::Count(const std::string& sText, const std::string& sNeedle) {
  int iCount = 0;
  for (size_t i = sText.find(sNeedle); i != std::string::npos; i = sText.find(sNeedle, i + 1))
    ++iCount;
  return iCount;
}
