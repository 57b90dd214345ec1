// The main of the application object's tests: the program's own application object on the
// offscreen platform.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/ui/zevarine_application.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  zv::Zevarine_Application app(argc, argv);
  return RUN_ALL_TESTS();
}
