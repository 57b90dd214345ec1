// The main of every test program: a QApplication on the offscreen platform (so real windows can
// be created and driven), and a private application-data folder so no test touches the home.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec) /
              ("zv-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(base / "data", ec);
  setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
  setenv("HOME", base.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  int rc = RUN_ALL_TESTS();
  std::filesystem::remove_all(base, ec);
  return rc;
}
