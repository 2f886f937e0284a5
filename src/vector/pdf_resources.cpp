// The repair of repeated resource names. The file is followed as a reader would: startxref
// leads to the cross-reference table, each object listed there is read up to the end of its
// dictionary (strings skipped whole), and within that dictionary the /XObject and /Pattern
// dictionaries are read entry by entry, "/name N G R" each. Anything else in them, or a file
// laid out otherwise, ends the repair of that part and leaves it as it is.
#include "vector/pdf_resources.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes of the file, in memory or mapped from the disk.
struct Bytes {
  uint8_t* Data;
  size_t Size;
  size_t size() const { return Size; }
  uint8_t* data() const { return Data; }
  uint8_t& operator[](size_t at) const { return Data[at]; }
};

bool IsSpace(uint8_t c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0;
}

bool IsDelimiter(uint8_t c) {
  return IsSpace(c) || std::strchr("()<>[]{}/%", c) != nullptr;
}

void SkipSpace(const Bytes& b, size_t& pos) {
  while (pos < b.size() && IsSpace(b[pos]))
    ++pos;
}

// A decimal number after white space; false when there is none.
bool Number(const Bytes& b, size_t& pos, uint64_t& value) {
  SkipSpace(b, pos);
  const size_t start = pos;
  value = 0;
  while (pos < b.size() && b[pos] >= '0' && b[pos] <= '9' && pos - start < 18)
    value = value * 10 + uint64_t(b[pos++] - '0');
  return pos > start;
}

// The word after white space, not followed by more of a name; false when another stands there.
bool Word(const Bytes& b, size_t& pos, const char* word) {
  SkipSpace(b, pos);
  const size_t n = std::strlen(word);
  if (b.size() - pos < n || std::memcmp(b.data() + pos, word, n) != 0) return false;
  if (pos + n < b.size() && !IsDelimiter(b[pos + n])) return false;
  pos += n;
  return true;
}

bool At(const Bytes& b, size_t pos, const char* text) {
  const size_t n = std::strlen(text);
  return b.size() - pos >= n && std::memcmp(b.data() + pos, text, n) == 0;
}

// The end of the dictionary whose "<<" is at pos, past its ">>"; 0 when it does not end.
size_t DictionaryEnd(const Bytes& b, size_t pos) {
  int depth = 0;
  while (pos < b.size()) {
    const uint8_t c = b[pos];
    if (c == '(') { // a literal string: balanced parentheses, backslash escapes
      int open = 0;
      for (; pos < b.size(); ++pos) {
        if (b[pos] == '\\')
          ++pos;
        else if (b[pos] == '(')
          ++open;
        else if (b[pos] == ')' && --open == 0)
          break;
      }
      ++pos;
    } else if (At(b, pos, "<<")) {
      ++depth;
      pos += 2;
    } else if (At(b, pos, ">>")) {
      pos += 2;
      if (--depth == 0) return pos;
    } else if (c == '<') { // a hexadecimal string
      while (pos < b.size() && b[pos] != '>')
        ++pos;
      ++pos;
    } else {
      ++pos;
    }
  }
  return 0;
}

// Blanks the repeated names of the dictionary of references whose "<<" is at pos.
int BlankRepeats(const Bytes& b, size_t pos, size_t end) {
  std::vector<std::string> seen;
  int blanked = 0;
  pos += 2;
  while (pos < end) {
    SkipSpace(b, pos);
    if (At(b, pos, ">>") || pos >= end || b[pos] != '/') break;
    const size_t start = pos++;
    while (pos < end && !IsDelimiter(b[pos]))
      ++pos;
    std::string name(reinterpret_cast<const char*>(b.data() + start), pos - start);
    uint64_t id = 0, generation = 0;
    if (!Number(b, pos, id) || !Number(b, pos, generation) || !Word(b, pos, "R") || pos > end)
      break;
    bool repeated = false;
    for (const std::string& s : seen)
      repeated = repeated || s == name;
    if (repeated) {
      std::memset(b.data() + start, ' ', pos - start);
      ++blanked;
    } else {
      seen.push_back(std::move(name));
    }
  }
  return blanked;
}

// Repairs the /XObject and /Pattern dictionaries within the dictionary [pos, end).
int RepairDictionary(const Bytes& b, size_t pos, size_t end) {
  int blanked = 0;
  for (const char* key : {"/XObject", "/Pattern"}) {
    const size_t n = std::strlen(key);
    for (size_t at = pos; at + n < end; ++at) {
      if (std::memcmp(b.data() + at, key, n) != 0 || !IsDelimiter(b[at + n])) continue;
      size_t inner = at + n;
      SkipSpace(b, inner);
      if (!At(b, inner, "<<")) continue;
      const size_t innerEnd = DictionaryEnd(b, inner);
      if (innerEnd == 0 || innerEnd > end) continue;
      blanked += BlankRepeats(b, inner, innerEnd);
    }
  }
  return blanked;
}

} // namespace

int BlankRepeatedResources(std::vector<uint8_t>& pdf) {
  return BlankRepeatedResources(pdf.data(), pdf.size());
}

int BlankRepeatedResources(uint8_t* data, size_t size) {
  const Bytes pdf{data, size};
  // startxref stands within the last bytes of the file.
  const size_t tail = pdf.size() > 64 ? pdf.size() - 64 : 0;
  size_t pos = 0;
  for (size_t at = pdf.size(); at-- > tail;)
    if (At(pdf, at, "startxref")) {
      pos = at + 9;
      break;
    }
  uint64_t table = 0, first = 0, count = 0;
  if (pos == 0 || !Number(pdf, pos, table) || table >= pdf.size()) return 0;
  pos = size_t(table);
  if (!Word(pdf, pos, "xref") || !Number(pdf, pos, first) || !Number(pdf, pos, count)) return 0;
  int blanked = 0;
  for (uint64_t i = 0; i < count; ++i) {
    uint64_t offset = 0, generation = 0;
    if (!Number(pdf, pos, offset) || !Number(pdf, pos, generation)) return blanked;
    SkipSpace(pdf, pos);
    if (pos >= pdf.size()) return blanked;
    const bool used = pdf[pos++] == 'n';
    if (!used || offset >= pdf.size()) continue;
    size_t object = size_t(offset);
    uint64_t id = 0, objectGeneration = 0;
    if (!Number(pdf, object, id) || !Number(pdf, object, objectGeneration) ||
        !Word(pdf, object, "obj"))
      continue;
    SkipSpace(pdf, object);
    if (!At(pdf, object, "<<")) continue;
    const size_t end = DictionaryEnd(pdf, object);
    if (end != 0) blanked += RepairDictionary(pdf, object, end);
  }
  return blanked;
}

namespace {

// Reads up to size bytes at offset into window; false when nothing could be read.
bool ReadWindow(int fd, uint64_t offset, size_t size, std::vector<uint8_t>& window) {
  window.resize(size);
  size_t got = 0;
  while (got < size) {
    const ssize_t n = pread(fd, window.data() + got, size - got, off_t(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  window.resize(got);
  return got > 0;
}

bool WriteWindow(int fd, uint64_t offset, const uint8_t* data, size_t size) {
  size_t put = 0;
  while (put < size) {
    const ssize_t n = pwrite(fd, data + put, size - put, off_t(offset + put));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    put += size_t(n);
  }
  return true;
}

constexpr size_t EntryBytes = 20;      // a cross-reference entry, "nnnnnnnnnn ggggg n\r\n"
constexpr size_t EntriesAtOnce = 4096; // read together
constexpr size_t FirstWindow = 4096;   // of an object, grown where its dictionary is longer
constexpr size_t LargestWindow = size_t(1) << 24;

} // namespace

int BlankRepeatedResourcesInFile(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size < 64) return 0;
  const uint64_t size = uint64_t(st.st_size);
  std::vector<uint8_t> window;
  if (!ReadWindow(fd, size - 64, 64, window)) return 0;
  Bytes tail{window.data(), window.size()};
  size_t pos = 0;
  for (size_t at = tail.size(); at-- > 0;)
    if (At(tail, at, "startxref")) {
      pos = at + 9;
      break;
    }
  uint64_t table = 0, first = 0, count = 0;
  if (pos == 0 || !Number(tail, pos, table) || table >= size) return 0;
  if (!ReadWindow(fd, table, 64, window)) return 0;
  Bytes head{window.data(), window.size()};
  pos = 0;
  if (!Word(head, pos, "xref") || !Number(head, pos, first) || !Number(head, pos, count)) return 0;
  SkipSpace(head, pos);
  const uint64_t entries = table + pos; // the entries have a fixed width
  int blanked = 0;
  std::vector<uint8_t> part, object;
  for (uint64_t i = 0; i < count; i += EntriesAtOnce) {
    const uint64_t n = count - i < EntriesAtOnce ? count - i : EntriesAtOnce;
    if (!ReadWindow(fd, entries + i * EntryBytes, size_t(n) * EntryBytes, part)) break;
    Bytes list{part.data(), part.size()};
    size_t at = 0;
    for (uint64_t k = 0; k < n; ++k) {
      uint64_t offset = 0, generation = 0;
      if (!Number(list, at, offset) || !Number(list, at, generation)) return blanked;
      SkipSpace(list, at);
      if (at >= list.size()) return blanked;
      const bool used = list[at++] == 'n';
      if (!used || offset >= size) continue;
      // The object's dictionary, in a window that grows until the dictionary ends within it.
      for (size_t length = FirstWindow; length <= LargestWindow; length *= 4) {
        if (!ReadWindow(fd, offset, length, object)) break;
        Bytes b{object.data(), object.size()};
        size_t start = 0;
        uint64_t id = 0, objectGeneration = 0;
        if (!Number(b, start, id) || !Number(b, start, objectGeneration) || !Word(b, start, "obj"))
          break;
        SkipSpace(b, start);
        if (!At(b, start, "<<")) break;
        const size_t end = DictionaryEnd(b, start);
        if (end == 0) {
          if (object.size() < length) break; // the file ends inside it
          continue;
        }
        const int repaired = RepairDictionary(b, start, end);
        if (repaired > 0 && !WriteWindow(fd, offset, object.data(), end)) return blanked;
        blanked += repaired;
        break;
      }
    }
  }
  return blanked;
}
