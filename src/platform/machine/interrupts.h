// Interrupt masking as the drawing code uses it. While masked, the mouse driver holds back its
// call of the user event handler and makes it when interrupts are allowed again.
#pragma once

void MaskInterrupts();
void UnmaskInterrupts();
bool InterruptsMasked();
