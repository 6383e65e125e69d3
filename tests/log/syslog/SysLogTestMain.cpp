// The log tests start copies of themselves as writer processes: "--syslog-writer" runs one
// writer instead of the tests.

#include <gtest/gtest.h>

#include <string>

int SysLogChildMain(int argc, char** argv);

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--syslog-writer") return SysLogChildMain(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
