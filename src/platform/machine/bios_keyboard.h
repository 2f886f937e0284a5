// BIOS keyboard service, interrupt 16h, over a buffer of 16-bit key words: scan code in the
// high byte, character code (code page 437) in the low byte.
#pragma once
#include <cstdint>

constexpr int KeyBufferSize = 16;

// Function 01h: is a key waiting? Runs the host's poll first, so input arrives here.
bool BiosKeyWaiting();
// Function 00h: removes the waiting key and returns it; waits for one when none is there.
uint16_t BiosReadKey();

// Host side: appends a key word; false when the buffer is full.
bool KeyboardPush(uint16_t keyWord);
// True when the buffer holds a key (without polling the host).
bool KeyboardHasKey();
