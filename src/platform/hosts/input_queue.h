// The queue between a window system and the program: key words, mouse states and close requests
// in the order they happened, handed out one at a time at the keyboard polls. A host fills it
// from its events; nothing is handed out while a key still waits in the keyboard buffer (or the
// mouse driver is held back), so the program sees every key and every mouse report before the
// next one arrives and no press or release is overwritten. Consecutive pure movements merge.
#pragma once
#include "platform/hosts/key_words.h"

#include <cstdint>

constexpr int InputQueueSize = 1024;

enum InputKind : uint8_t { InputKey, InputMove, InputButtons, InputClose };

struct InputItem {
  InputKind Kind;
  uint16_t KeyWord;
  int16_t X, Y; // screen pixel
  uint8_t Buttons;
};

struct InputQueue {
  InputItem Items[InputQueueSize];
  int Head, Count;
};

// Appends an item; a movement right after a movement replaces it. When the queue is full (the
// program has stopped reading) the newest item is dropped.
void QueueInput(InputQueue& queue, const InputItem& item);
// Appends one key item for each word of the list.
void QueueKeys(InputQueue& queue, const KeyWordList& list);
// Hands the oldest item to the program (keyboard buffer, close request or mouse driver), unless
// the previous one has not been taken yet. True when one was handed out.
bool HandOutInput(InputQueue& queue);
