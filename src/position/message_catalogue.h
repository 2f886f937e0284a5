// The German versions of the readers' messages. Every message of a reader is formatted from an
// English template; the catalogue holds, for each template, its German template with the same
// conversions in the same order, and each message is made in both languages at once: the
// English one for the command-line tools, the German one for the editor.
#pragma once
#include "position/position_error.h"
#include "position/position_notes.h"

#include <cstdarg>
#include <cstddef>
#include <span>
#include <string>

struct MessageTranslation {
  const char* English;
  const char* German;
};

// The whole catalogue, for the tests that check it.
std::span<const MessageTranslation> MessageTranslations();

// The German template of an English one, or nullptr when the catalogue has none.
const char* GermanTemplate(const char* english);

// The German text of an English one: the catalogue's entry, or the text itself when it has none
// (a name, a word quoted from the text, a number).
const char* GermanText(const char* english);

// Sets both messages of error from a template; the place is left as it is. The German one uses
// the German template and, for each %s argument that is itself in the catalogue (a fragment such
// as "a blank"), its German text. Returns false, so that a reader can return it as its failure.
bool SetErrorMessage(PositionError& error, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
bool SetErrorMessageV(PositionError& error, const char* format, va_list args)
    __attribute__((format(printf, 2, 0)));

// Adds a warning in both languages.
void AddWarning(PositionNotes& notes, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
