#include <gtest/gtest.h>

#include "content/native/debugger_component.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Every test build carries the overlay; it shows where a test turns local-test mode on.
  game::InstallDebugOverlay();
  return RUN_ALL_TESTS();
}
