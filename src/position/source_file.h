// Reading what a program was given to read, a position text or a saved diagram: a file, or
// standard input for "-", whole but never beyond a limit, so that a file named by mistake (a
// film, a device, /dev/zero) is not read on and on.
#pragma once
#include <cstddef>
#include <string>

// Reads the file or standard input whole into bytes, at most limit + 1 bytes of it. False when
// it cannot be opened or read, with the system's error number in code, or when it holds more
// than limit bytes, with code 0.
bool ReadSourceFile(const std::string& path, size_t limit, std::string& bytes, int& code);
