// Output names and the safe writing of whole files (the PNG pictures) through the file layer,
// with the steps of the PCX writer's own safe finish: exclusive creation of a temporary file
// next to the target, write, keep the older file's rights, commit, close, rename.
#include "cli/output_files.h"

#include "cli/messages.h"
#include "platform/dos_files.h"
#include "platform/key_words.h"

#include <cstdio>
#include <unistd.h>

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

bool SameLetters(std::string_view a, const char* lower) {
  size_t i = 0;
  for (; i < a.size() && lower[i] != 0; ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return i == a.size() && lower[i] == 0;
}

std::string CodePoint(uint32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(cp));
  return text;
}

} // namespace

OutputType TypeOfExtension(std::string_view path) {
  const std::string_view ext = Extension(path);
  if (SameLetters(ext, "pcx")) return outputPcx;
  if (SameLetters(ext, "png")) return outputPng;
  return outputNone;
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
    // Plain ASCII stands for itself. Other characters go by the code page; the bytes below 80h
    // that it shows as symbols reach the file system as those bytes, not as the symbols.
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
    if (cp < 0x80) {
      byte = uint8_t(cp);
    } else if (!UnicodeToCp437(cp, byte) || byte < 0x80) {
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

bool CheckTarget(const String255& name, std::string& why) {
  const std::string_view file(reinterpret_cast<const char*>(name.Ptr() + 1), name.Length());
  uint8_t attributes = 0;
  const uint16_t result = FileGetAttributes(file, attributes);
  if (result == DosOk) {
    if (attributes & DosAttrDirectory) {
      why = "is a folder";
      return false;
    }
    if (attributes & DosAttrReadOnly) {
      why = "permission denied (a read-only file of that name is in the way)";
      return false;
    }
    return true;
  }
  if (result == DosPathNotFound) {
    why = "no such folder";
    return false;
  }
  return true; // no file of that name yet: it is made
}

bool WriteFileSafely(const String255& name, const uint8_t* data, size_t size, uint16_t& fault) {
  const std::string_view target(reinterpret_cast<const char*>(name.Ptr() + 1), name.Length());
  fault = DosOk;
  if (size > UINT32_MAX) {
    fault = DosShortWrite;
    return false;
  }
  uint8_t attributes = 0;
  uint16_t olderRights = 0;
  const bool replaces = FileGetAttributes(target, attributes, &olderRights) == DosOk;
  if (replaces && (attributes & DosAttrReadOnly)) {
    fault = DosAccessDenied;
    return false;
  }
  // The temporary: the target's folder part, then a name of the process id and a serial.
  const size_t folder =
      target.find_last_of("/") == std::string_view::npos ? 0 : target.find_last_of("/") + 1;
  static unsigned serial = 0;
  static const long pid = long(getpid());
  std::string temp;
  DosFile file;
  uint16_t result = DosFileExists;
  for (int attempt = 0; attempt < 100 && result == DosFileExists; ++attempt) {
    temp = std::string(target.substr(0, folder)) + "~png" + std::to_string(pid) + "-" +
           std::to_string(++serial) + ".tmp";
    result = FileCreateNew(temp, file);
  }
  if (result != DosOk) {
    fault = result;
    return false;
  }
  result = FileWrite(file, data, uint32_t(size));
  if (result == DosOk && replaces) result = FileSetRights(file, olderRights);
  if (result == DosOk) result = FileCommit(file);
  const uint16_t closed = FileClose(file);
  if (result == DosOk) result = closed;
  if (result == DosOk) result = FileRename(temp, target);
  if (result != DosOk) {
    FileErase(temp);
    fault = result;
    return false;
  }
  return true;
}
