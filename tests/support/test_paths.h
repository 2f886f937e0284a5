// Where tests find the repository's data files and a scratch folder of their own.
#pragma once
#include <string>

// The repository's top folder, and its data/ folder (small.bit, pieces.bit, bigfont.fon).
std::string SourceDir();
std::string DataDir();
// The build folder.
std::string BinaryDir();
// A fresh empty folder under the build folder for this test case, made on its first call.
std::string ScratchDir();
