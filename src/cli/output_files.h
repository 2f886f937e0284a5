// Output files of the tool. Paths arrive as UTF-8 from the command line; the file layer that
// writes them (the editor's own, with its safe saving) takes code page 437 names of at most
// 255 characters, in which "\" also separates folders. A path that such a name cannot say is
// refused with the reason instead of being written somewhere else.
#pragma once
#include "export/output_formats.h"
#include "export/whole_file.h"
#include "platform/machine/short_string.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The type that the extension of the path's last part names (one of OutputFormats, any case),
// or OutputNone for another extension or none.
OutputType TypeOfExtension(std::string_view path);
// The extension given to a numbered file of the type (its NumberedName: ".PCX", ".png", ...);
// the PCX's for OutputNone.
const char* ExtensionOf(OutputType type);
// Whether the path's last part has an extension (a dot after its first character).
bool HasExtension(std::string_view path);

// The file layer's name for a UTF-8 path. False, with why, for a path that is not UTF-8, that
// holds a character code page 437 lacks, a "\" or a control character, or that is too long.
bool FileLayerName(std::string_view path, String255& name, std::string& why);

// Writes size bytes as the file name the way the editor saves a diagram, through the file
// layer's replacement: into a new temporary file beside the target, committed to disk, then
// renamed to name in one step, replacing an older file of that name (whose access rights it
// takes). On any failure nothing is left behind (unless its removal failed too: LeftBehind),
// an older file stays as it was, and the result says what failed.
WholeFileResult WriteFileSafely(const String255& name, const uint8_t* data, size_t size);

// Why a file could not be written, in words, from the step of the replacement that failed, its
// code and the system's error behind it ("no such folder", "write error: input/output error").
std::string ReplaceFailureText(uint8_t step, uint16_t code, int error = 0);
// The same for a failed save as a whole, with the temporary file it left behind named, where
// its removal failed too ("write error: input/output error; ~diagedit1234-1.tmp was left
// behind and could not be removed").
std::string SaveFailureText(const WholeFileResult& result);
