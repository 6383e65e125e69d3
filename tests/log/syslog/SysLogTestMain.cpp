// The log tests start copies of themselves as writer processes: a first argument beginning
// with "--syslog-" runs one of those (SysLogChildMain) instead of the tests.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProcessState.h"

int SysLogChildMain(int argc, char** argv);

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]).rfind("--syslog-", 0) == 0)
    return SysLogChildMain(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  GInstallProcessStateReset();
  return RUN_ALL_TESTS();
}
