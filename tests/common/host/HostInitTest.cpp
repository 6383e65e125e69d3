// The start-up step and the handler of unhandled exceptions.

#include <gtest/gtest.h>

#include <exception>
#include <thread>

#include "common/Globals.h"
#include "common/Translation.h"
#include "log/GlobalMessageBox.h"
#include "log/HostServices.h"
#include "log/MessageBox.h"
#include "platform/errors/Errors.h"
#include "platform/sys/Host.h"
#include "tests/log/syslog/SysLogTestSupport.h"

namespace {

class CHostInitTest : public TLogDirTest {};

}  // namespace

TEST_F(CHostInitTest, RecordsStartDirAndComputerName) {
  g_slTranslation.Add("alt=old");
  g_slLanguages.Add("Deutsch");
  g_sComputerName.clear();
  const std::terminate_handler pOld = std::get_terminate();
  GInitHost();
  EXPECT_EQ(g_sStartDir, fs::canonical(m_Dir).string());
  EXPECT_EQ(g_sComputerName, GetHostName());
  EXPECT_FALSE(g_sComputerName.empty());
  EXPECT_EQ(g_slTranslation.Count(), 0);
  EXPECT_TRUE(g_slTranslation.CaseSensitive);
  EXPECT_EQ(g_slLanguages.Count(), 0);
  EXPECT_EQ(std::get_terminate(), &GTerminateHandler);
  EXPECT_FALSE(g_bTerminating);
  std::set_terminate(pOld);

  fs::current_path("/");
  GInitHost();
  EXPECT_EQ(g_sStartDir, "/") << "the root keeps its only '/'";
  std::set_terminate(pOld);
}

TEST(HostInitDeathTest, UncaughtExceptionEndsWithCodeTwo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // A notice that does not wait for a key, whatever standard input is.
        GCreateGlobalMessageBox().m_iBoxFlags = MSGBOX_MODELESS;
        std::set_terminate(GTerminateHandler);
        std::thread([] { throw Exception("nobody catches this"); }).join();
      },
      ::testing::ExitedWithCode(2), "Ungehandelte Exception");
}
