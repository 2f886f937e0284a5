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
  // One folder per test case, also where several cases run in one process.
  static std::string dir, made;
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  if (dir.empty() || made != name) {
    made = name;
    for (char& c : name)
      if (c == '/') c = '_';
    dir = std::string(DIAG_BINARY_DIR) + "/scratch/" + name + "." + std::to_string(getpid());
    std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot make " << dir;
  }
  return dir;
}
