#include "support/test_paths.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

std::string SourceDir() {
  return DIAG_SOURCE_DIR;
}

std::string DataDir() {
  return std::string(DIAG_SOURCE_DIR) + "/data";
}

std::string BinaryDir() {
  return DIAG_BINARY_DIR;
}

std::string ScratchDir() {
  static std::string dir;
  if (dir.empty()) {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    for (char& c : name)
      if (c == '/') c = '_';
    dir = std::string(DIAG_BINARY_DIR) + "/scratch/" + name + "." + std::to_string(getpid());
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot make " << dir;
  }
  return dir;
}
