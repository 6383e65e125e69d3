// The main of every test program without one of its own: GoogleTest, with the process-wide
// state put back before and after each test (tests/support/ProcessState.h).

#include <gtest/gtest.h>

#include "tests/support/ProcessState.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GInstallProcessStateReset();
  return RUN_ALL_TESTS();
}
