// UTF-8 decoding, one sequence at a time, and encoding.
#include "text/utf8.h"

// Decoding steps pos over the lead byte at once and over the continuation bytes only after every
// check has passed, so a refused sequence is retried from its second byte. The caller must keep
// pos below length, since the lead byte is read unchecked. Encoding picks the byte count by range,
// and the string append builds on it.
uint32_t NextUtf8(const char* text, int length, int& pos) {
  const uint32_t bad = 0xFFFD;
  uint8_t lead = uint8_t(text[pos]);
  ++pos;
  if (lead < 0x80) return lead;
  int extra;
  uint32_t cp, least;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return bad; // a continuation byte or 0xF8..0xFF where a sequence should start
  }
  if (pos + extra > length) return bad;
  for (int k = 0; k < extra; ++k) {
    uint8_t next = uint8_t(text[pos + k]);
    if ((next & 0xC0) != 0x80) return bad;
    cp = (cp << 6) | (next & 0x3F);
  }
  // C0 80 gives 0, below its least of 0x80, so it is refused as overlong.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return bad;
  pos += extra;
  return cp;
}

int EncodeUtf8(uint32_t cp, char* out) {
  if (cp < 0x80) {
    out[0] = char(cp);
    return 1;
  }
  if (cp < 0x800) {
    // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, the low six bits 0x29.
    out[0] = char(0xC0 | (cp >> 6));
    out[1] = char(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = char(0xE0 | (cp >> 12));
    out[1] = char(0x80 | ((cp >> 6) & 0x3F));
    out[2] = char(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = char(0xF0 | (cp >> 18));
  out[1] = char(0x80 | ((cp >> 12) & 0x3F));
  out[2] = char(0x80 | ((cp >> 6) & 0x3F));
  out[3] = char(0x80 | (cp & 0x3F));
  return 4;
}

void AppendUtf8(std::string& out, uint32_t codePoint) {
  char bytes[Utf8MaxBytes];
  // The bytes have no terminating zero; the returned count bounds the append.
  out.append(bytes, size_t(EncodeUtf8(codePoint, bytes)));
}
