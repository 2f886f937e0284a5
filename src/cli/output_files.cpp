// Output names, and the safe writing of whole files (the PNG pictures) through the file layer's
// replacement, the same steps that the PCX writer takes for the editor's save.
#include "cli/output_files.h"

#include "cli/messages.h"
#include "export/whole_file.h"
#include "platform/files/dos_files.h"
#include "text/cp437.h"
#include "text/utf8.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

std::string_view LastPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The extension of the last part, without its dot; empty when there is none.
std::string_view Extension(std::string_view path) {
  const std::string_view last = LastPart(path);
  const size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return last.substr(dot + 1);
}

std::string CodePoint(uint32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(cp));
  return text;
}

} // namespace

OutputType TypeOfExtension(std::string_view path) {
  const OutputFormat* format = FormatOfExtension(Extension(path));
  return format != nullptr ? format->Type : OutputNone;
}

const char* ExtensionOf(OutputType type) {
  const OutputFormat* format = FormatOf(type);
  return (format != nullptr ? format : FormatOf(OutputPcx))->NumberedName;
}

bool HasExtension(std::string_view path) {
  const std::string_view last = LastPart(path);
  const size_t dot = last.rfind('.');
  return dot != std::string_view::npos && dot > 0;
}

bool FileLayerName(std::string_view path, String255& name, std::string& why) {
  name.Clear();
  if (path.empty()) {
    why = "the name is empty";
    return false;
  }
  int pos = 0;
  const int length = int(path.size());
  while (pos < length) {
    const int at = pos;
    const uint32_t cp = NextUtf8(path.data(), length, pos);
    uint8_t byte = 0;
    // Printable ASCII stands for itself, other characters go by the code page (also its
    // symbols of the bytes 01h..1Fh, which reach the file system as the symbols again).
    if (cp == 0xFFFD && !(path.substr(size_t(at), 3) == "\xEF\xBF\xBD")) {
      why = "the name is not valid UTF-8";
      return false;
    }
    if (cp == '\\') {
      why = "the name holds a \"\\\", which the editor's file names take for a folder separator";
      return false;
    }
    if (cp < 0x20 || cp == 0x7F) {
      why = "the name holds a control character";
      return false;
    }
    if (cp < 0x7F) {
      byte = uint8_t(cp);
    } else if (!UnicodeToCp437(cp, byte)) {
      why = "the name holds the character " + CodePoint(cp) +
            ", which the editor's file names (code page 437) cannot hold";
      return false;
    }
    if (!name.Append(byte)) {
      why = "the name is longer than 255 characters";
      return false;
    }
  }
  return true;
}

WholeFileResult WriteFileSafely(const String255& name, const uint8_t* data, size_t size) {
  const std::string_view target(reinterpret_cast<const char*>(name.Ptr() + 1), name.Length());
  return SaveWholeFile(target, data, size);
}

std::string ReplaceFailureText(uint8_t step, uint16_t code, int error) {
  const bool noFolder = FileMissing(code, error); // a folder on the way is missing
  switch (step) {
  case FileStepLook:
    if (code == FileNotRegular) return "is a folder, a device, a FIFO or a socket; left as it is";
    if (code == FileReadOnly && error == EROFS) return "read-only file system";
    if (code == FileReadOnly) return "permission denied: the file is read-only";
    if (code == FileUnsafeLink)
      return "is a symbolic link in a shared folder (writable by everyone, sticky) that belongs to "
             "another user; not followed";
    if (code == FileLeavesFolder)
      return "leads out of the output folder through a symbolic link; a batch writes only inside "
             "it";
    if (noFolder) return "no such folder";
    return "cannot look at the file there: " + FileErrorText(code, error);
  case FileStepCreate:
    if (noFolder) return "no such folder";
    if (error == EACCES || (error == 0 && code == DosAccessDenied))
      return "permission denied: the folder cannot be written";
    return "cannot create a file there: " + FileErrorText(code, error);
  case FileStepRights:
    return "cannot give the new file the older file's access rights: " + FileErrorText(code, error);
  case FileStepRename: return "cannot replace the file: " + FileErrorText(code, error);
  default: // writing, committing, closing
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
      return "not all of it could be written: " + SystemErrorText(error);
    if (code == DosShortWrite && error == 0) return "not all of it could be written";
    return "write error: " + FileErrorText(code, error);
  }
}

std::string SaveFailureText(const WholeFileResult& result) {
  std::string text = ReplaceFailureText(result.Step, result.Code, result.SystemError);
  if (result.LeftBehind[0] != 0)
    text += "; " + std::string(result.LeftBehind) + " was left behind and could not be removed";
  return text;
}
