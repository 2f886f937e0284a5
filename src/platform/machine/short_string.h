// Length-prefixed byte strings: byte 0 holds the length, bytes 1..length the characters (code
// page 437), so positions count from 1. Max is the longest string the variable can hold.
#pragma once
#include <cstdint>
#include <cstring>

template <int Max> struct ShortString {
  static_assert(Max >= 1 && Max <= 255);
  uint8_t Bytes[Max + 1] = {};

  uint8_t Length() const { return Bytes[0]; }
  uint8_t& operator[](int pos) { return Bytes[pos]; }
  uint8_t operator[](int pos) const { return Bytes[pos]; }
  // The string as a length-prefixed byte sequence, as the text and file operations take it.
  const uint8_t* Ptr() const { return Bytes; }

  void Clear() { Bytes[0] = 0; }
  // Appends a character; false (and nothing changes) when the string is full.
  bool Append(uint8_t c) {
    if (Bytes[0] >= Max) return false;
    Bytes[++Bytes[0]] = c;
    return true;
  }
  // Removes the character at pos (1..length); nothing when pos lies outside.
  void Delete(int pos) {
    if (pos < 1 || pos > Bytes[0]) return;
    std::memmove(Bytes + pos, Bytes + pos + 1, size_t(Bytes[0] - pos));
    --Bytes[0];
  }
  // Sets the string from a length-prefixed one, cutting it to Max characters.
  void Assign(const uint8_t* s) {
    uint8_t n = s[0] > Max ? uint8_t(Max) : s[0];
    std::memcpy(Bytes + 1, s + 1, n);
    Bytes[0] = n;
  }
  // Sets the string from NUL-terminated bytes (code page 437), cutting it to Max characters.
  void AssignText(const char* text) {
    size_t n = std::strlen(text);
    if (n > size_t(Max)) n = Max;
    std::memcpy(Bytes + 1, text, n);
    Bytes[0] = uint8_t(n);
  }
};

using String255 = ShortString<255>;

// A string constant from NUL-terminated code page 437 bytes ("Wei\xE1" for "Weiß").
inline String255 Str(const char* text) {
  String255 s;
  s.AssignText(text);
  return s;
}
