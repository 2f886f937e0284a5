// The German catalogue of the readers' messages: every template that the readers use has a
// German one, each German template takes the same arguments as its English one, and each can
// be formatted; the English messages stay as they were.
#include "position/message_catalogue.h"
#include "position/position_text.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The conversions of a template in order, each as its length and conversion letters ("zu",
// "s", "X"); flags, width and precision are left out, as they do not change the argument.
std::string Conversions(const char* format) {
  std::string out;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p != '\0' && std::strchr("-+ #0123456789.", *p) != nullptr)
      ++p;
    std::string conversion;
    while (*p == 'z' || *p == 'l' || *p == 'h')
      conversion += *p++;
    if (*p == '\0') break;
    conversion += *p;
    out += (out.empty() ? "" : ",") + conversion;
  }
  return out;
}

// Appends the UTF-8 bytes of a code point.
void AppendCodePoint(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | c >> 6);
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | c >> 12);
    out += char(0x80 | (c >> 6 & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The string literals of one piece of C++ source, adjacent ones joined as the compiler joins
// them, their escapes resolved.
std::vector<std::string> Literals(const std::string& code) {
  std::vector<std::string> out;
  bool joining = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char ch = code[i];
    if (ch == '\'') { // a character literal, which may be '"'
      const size_t close = i + (i + 1 < code.size() && code[i + 1] == '\\' ? 3 : 2);
      if (close < code.size() && code[close] == '\'') i = close;
      joining = false;
      continue;
    }
    if (code.compare(i, 2, "//") == 0) { // a comment, to the end of its line
      i = code.find('\n', i);
      if (i == std::string::npos) break;
      continue;
    }
    if (ch != '"') {
      if (ch != ' ' && ch != '\n') joining = false;
      continue;
    }
    std::string text;
    for (++i; i < code.size() && code[i] != '"'; ++i) {
      if (code[i] != '\\') {
        text += code[i];
        continue;
      }
      const char e = code[++i];
      if (e == 'n') {
        text += '\n';
      } else if (e == 't') {
        text += '\t';
      } else if (e == 'u') {
        AppendCodePoint(text, uint32_t(std::stoul(code.substr(i + 1, 4), nullptr, 16)));
        i += 4;
      } else if (e == 'x') {
        text += char(std::stoul(code.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        text += e;
      }
    }
    if (joining)
      out.back() += text;
    else
      out.push_back(text);
    joining = true;
  }
  return out;
}

// Whether a literal holds words that a reader says: a run of three letters outside its
// conversions.
bool HasWords(const std::string& text) {
  int run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      while (i + 1 < text.size() && std::strchr("-+ #0123456789.zlh", text[i + 1]) != nullptr)
        ++i;
      ++i;
      run = 0;
      continue;
    }
    const char c = char(text[i] | 0x20);
    run = c >= 'a' && c <= 'z' ? run + 1 : 0;
    if (run == 3) return true;
  }
  return false;
}

// The texts of the readers' messages in their sources: the literals of every call that makes a
// message, of the constants and tables of message fragments and of the functions that return
// one, each up to the end of its statement.
std::set<std::string> MessageTexts() {
  const char* const starts[] = {"Fail(",
                                "FailAtWord(",
                                "FailAmbiguous(",
                                "RefusePicture(",
                                "SetErrorMessage(",
                                "AddWarning(",
                                "QuoteMessage =",
                                "return \"",
                                "ChessFieldNames[6] = {",
                                "FenMarkers[6] = {",
                                "DescribeChar(uint32_t"};
  std::set<std::string> texts;
  const std::filesystem::path dir = std::filesystem::path(SourceDir()) / "src" / "position";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name == "message_catalogue.cpp" || name == "message_catalogue.h") continue;
    if (!name.ends_with(".cpp") && !name.ends_with(".h")) continue;
    std::ifstream in(entry.path());
    std::stringstream all;
    all << in.rdbuf();
    const std::string code = all.str();
    for (const char* start : starts) {
      for (size_t at = code.find(start); at != std::string::npos; at = code.find(start, at + 1)) {
        // To the end of the statement: a ";" outside literals (for the tables and the
        // describing function, the end of their block).
        const bool block = std::strchr(start, '{') != nullptr || start[0] == 'D';
        size_t end = at;
        bool quoted = false;
        for (; end < code.size(); ++end) {
          if (code[end] == '\\') {
            ++end;
          } else if (code[end] == '"') {
            quoted = !quoted;
          } else if (!quoted && !block && code[end] == ';') {
            break;
          } else if (!quoted && block && code.compare(end, 2, "\n}") == 0) {
            break;
          }
        }
        for (const std::string& text : Literals(code.substr(at, end - at)))
          if (HasWords(text)) texts.insert(text);
      }
    }
  }
  return texts;
}

} // namespace

TEST(MessageCatalogue, EveryReaderMessageHasAGermanOne) {
  const std::set<std::string> texts = MessageTexts();
  ASSERT_GT(texts.size(), 100u) << "the readers' messages were not found in " << SourceDir();
  for (const std::string& text : texts)
    EXPECT_NE(GermanTemplate(text.c_str()), nullptr) << "no German text for: " << text;
}

TEST(MessageCatalogue, GermanTemplatesTakeTheSameArguments) {
  std::set<std::string> seen;
  for (const MessageTranslation& entry : MessageTranslations()) {
    EXPECT_TRUE(seen.insert(entry.English).second) << "given twice: " << entry.English;
    EXPECT_EQ(Conversions(entry.German), Conversions(entry.English)) << entry.English;
    EXPECT_STRNE(entry.German, entry.English);
    EXPECT_GT(std::strlen(entry.German), 0u) << entry.English;
  }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"

// Each German template formatted with arguments of its conversions: every argument shows, the
// message fits, and the English message is the English template's as printf gives it.
TEST(MessageCatalogue, EveryGermanTemplateFormats) {
  using Call = std::function<void(PositionError&, const char*)>;
  const char* s = "<s>";
  const std::map<std::string, Call> calls = {
      {"", [](PositionError& e, const char* f) { SetErrorMessage(e, f); }},
      {"X", [](PositionError& e, const char* f) { SetErrorMessage(e, f, 0xABCDu); }},
      {"c", [](PositionError& e, const char* f) { SetErrorMessage(e, f, 'Q'); }},
      {"c,c", [](PositionError& e, const char* f) { SetErrorMessage(e, f, 'Q', 'R'); }},
      {"c,c,d", [](PositionError& e, const char* f) { SetErrorMessage(e, f, 'Q', 'R', 41); }},
      {"c,c,d,d", [](PositionError& e, const char* f) { SetErrorMessage(e, f, 'Q', 'R', 41, 42); }},
      {"c,s", [s](PositionError& e, const char* f) { SetErrorMessage(e, f, 'Q', s); }},
      {"d", [](PositionError& e, const char* f) { SetErrorMessage(e, f, 41); }},
      {"d,d", [](PositionError& e, const char* f) { SetErrorMessage(e, f, 41, 42); }},
      {"d,d,d,d", [](PositionError& e, const char* f) { SetErrorMessage(e, f, 41, 42, 43, 44); }},
      {"d,d,d,s,d,d",
       [s](PositionError& e, const char* f) { SetErrorMessage(e, f, 41, 42, 43, s, 44, 45); }},
      {"d,d,s,X",
       [s](PositionError& e, const char* f) { SetErrorMessage(e, f, 41, 42, s, 0xABCDu); }},
      {"d,d,s,u", [s](PositionError& e, const char* f) { SetErrorMessage(e, f, 41, 42, s, 46u); }},
      {"d,s,d,s", [s](PositionError& e, const char* f) { SetErrorMessage(e, f, 41, s, 42, s); }},
      {"d,zu,d,d",
       [](PositionError& e, const char* f) { SetErrorMessage(e, f, 41, size_t(47), 42, 43); }},
      {"s", [s](PositionError& e, const char* f) { SetErrorMessage(e, f, s); }},
      {"s,d,d,d,d",
       [s](PositionError& e, const char* f) { SetErrorMessage(e, f, s, 41, 42, 43, 44); }},
      {"s,d,d,d,d,d,d,d,d,d,d,d",
       [s](PositionError& e, const char* f) {
         SetErrorMessage(e, f, s, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51);
       }},
      {"s,s", [s](PositionError& e, const char* f) { SetErrorMessage(e, f, s, s); }},
      {"s,u,u,d", [s](PositionError& e, const char* f) { SetErrorMessage(e, f, s, 46u, 47u, 41); }},
      {"zu", [](PositionError& e, const char* f) { SetErrorMessage(e, f, size_t(47)); }},
      {"zu,d", [](PositionError& e, const char* f) { SetErrorMessage(e, f, size_t(47), 41); }},
  };
  for (const MessageTranslation& entry : MessageTranslations()) {
    const std::string conversions = Conversions(entry.English);
    const auto call = calls.find(conversions);
    ASSERT_NE(call, calls.end()) << "no sample arguments for " << conversions << ": "
                                 << entry.English;
    PositionError error;
    call->second(error, entry.English);
    EXPECT_LT(std::strlen(error.MessageGerman), sizeof error.MessageGerman - 1)
        << "cut short: " << entry.German;
    EXPECT_LT(std::strlen(error.Message), sizeof error.Message - 1)
        << "cut short: " << entry.English;
    const std::string german = error.MessageGerman;
    EXPECT_NE(german, "") << entry.German;
    EXPECT_EQ(german.find('%'), std::string::npos) << german;
    // Every argument that the German template prints shows; "%.0s" prints none.
    const std::string shown = Conversions(entry.German);
    const auto shows = [&](const char* conversion, const std::string& sample) {
      if (shown.find(conversion) != std::string::npos) {
        EXPECT_NE(german.find(sample), std::string::npos) << sample << " missing: " << german;
      }
    };
    if (std::strstr(entry.German, "%.0s") == nullptr) shows("s", "<s>");
    shows("d", "41");
    shows("zu", "47");
    shows("X", "ABCD");
    shows("c", "Q");
  }
}

// String arguments that are fragments of the catalogue are put into German with the message;
// the others (words quoted from the text, names) are kept as they are.
TEST(MessageCatalogue, FragmentsArePutIntoGerman) {
  PositionError error;
  SetErrorMessage(error, "found %s, expected a square (a1 to h8)", "a blank");
  EXPECT_STREQ(error.Message, "found a blank, expected a square (a1 to h8)");
  EXPECT_STREQ(error.MessageGerman, "ein Leerzeichen gefunden, erwartet: ein Feld (a1 bis h8)");
  SetErrorMessage(error, "found %s, expected a square (a1 to h8)", "'a blank'");
  EXPECT_STREQ(error.MessageGerman, "'a blank' gefunden, erwartet: ein Feld (a1 bis h8)");
  SetErrorMessage(error,
                  "the picture has %d bit%s per pixel in %d plane%s; a saved diagram has "
                  "1 bit in 1 plane (or 8 bits in 1 or 3 planes, all pixels black or "
                  "white)",
                  4, "s", 2, "s");
  EXPECT_STREQ(error.Message, "the picture has 4 bits per pixel in 2 planes; a saved diagram has "
                              "1 bit in 1 plane (or 8 bits in 1 or 3 planes, all pixels black "
                              "or white)");
  EXPECT_STREQ(error.MessageGerman,
               "das Bild hat 4 Bit je Pixel, Ebenen: 2; ein gespeichertes Diagramm hat 1 Bit in "
               "1 Ebene (oder 8 Bit in 1 oder 3 Ebenen, alle Pixel schwarz oder weiß)");
}

#pragma GCC diagnostic pop

// Warnings and what a diagram leaves out come in both languages.
TEST(MessageCatalogue, NotesInBothLanguages) {
  Board board;
  PositionNotes notes;
  PositionError error;
  ASSERT_TRUE(ReadPositionNoted("8/8/8/8/8/8/8/S3K3", NotationAuto, board, notes, error));
  ASSERT_EQ(notes.Warnings.size(), 1u);
  ASSERT_EQ(notes.WarningsGerman.size(), 1u);
  EXPECT_EQ(notes.Warnings[0].rfind("'S' on a1 is read as the square marker", 0), 0u);
  EXPECT_EQ(notes.WarningsGerman[0].rfind("'S' auf a1 wird als Feldmarkierung gelesen", 0), 0u);
  ASSERT_TRUE(ReadPositionNoted("[FEN \"8/8/8/8/8/8/8/4K3 w - - 0 1\"]\n\n1. Ke2 *\n", NotationAuto,
                                board, notes, error));
  EXPECT_EQ(LeftOutTextGerman(notes), "das Diagramm zeigt nicht: die Züge 1. Ke2 *");
  EXPECT_EQ(LeftOutText(notes), "the diagram leaves out the moves 1. Ke2 *");
  notes = PositionNotes{};
  notes.Author = "A. Composer";
  notes.Source = "Die Schwalbe 1990";
  notes.Stipulation = "#2";
  EXPECT_EQ(LeftOutTextGerman(notes), "das Diagramm zeigt nicht: der Autor A. Composer; die "
                                      "Quelle Die Schwalbe 1990; die Forderung #2");
}
