// What the tool tells the user on standard error: every message is one line "diagram: WHAT",
// in the form "diagram: WHERE: WHY" where a file or a line of a batch is concerned. Reasons of
// the file layer's DOS error codes are put into words here.
#pragma once
#include "position/position_text.h"

#include <cstdint>
#include <string>
#include <string_view>

// "diagram: what" on standard error.
void Report(std::string_view what);
// A wrong command line: the parser's complaint and where to find help (command is "diagram" or
// "diagram render").
void ReportUsage(std::string_view what, std::string_view command);
// A position that could not be read, as "WHERE:LINE:COLUMN: MESSAGE".
std::string PositionErrorText(std::string_view where, const PositionError& error);
// The same as a message on standard error, "diagram: WHERE:LINE:COLUMN: MESSAGE". With showText
// the offending line of text follows, with a caret under the column (not for a blank line).
void ReportPositionError(std::string_view where, std::string_view text, const PositionError& error,
                         bool showText);

// Flushes standard output and tells whether everything written to it so far got there. A failed
// write leaves its mark on the stream, so a failure still shows after an earlier flush (which
// leaves nothing to write later) met it.
bool StandardOutputWritten();

// The reason behind a DOS error code of the file layer, in words ("permission denied").
std::string DosErrorText(uint16_t code);
// The system's error number in words ("input/output error", "no space left on the disk"); the
// ones a user meets with files are worded here, any other as the C library words it.
std::string SystemErrorText(int error);
// The reason of a failed call of the file layer: the system's error behind it where there was
// one (FileSystemError), else its code. A missing file is "no such file", or "no such folder"
// where its folder is missing too.
std::string FileErrorText(uint16_t code, int error);
