/*
 * Opens or closes the host's display as the video mode changes, and hands out the ROM font tables.
 */
#include "platform/machine/bios_video.h"

#include "platform/hosts/host.h"
#include "platform/machine/vga.h"

void BiosSetVideoMode(uint8_t mode) {
  if (mode == VideoModeGraphics) {
    VgaResetForMode();
    // Setting the graphics mode again clears the screen but does not open the display twice.
    if (!Vga.DisplayOpen) {
      Vga.DisplayOpen = true;
      Host.OpenDisplay();
    }
  } else if (mode == VideoModeText) {
    if (Vga.DisplayOpen) {
      Vga.DisplayOpen = false;
      Host.CloseDisplay();
    }
  }
}

const uint8_t* BiosGetRomFont(uint8_t bh) {
  switch (bh) {
  case 3: return RomFont8x8;
  case 2: return RomFont8x14;
  default: return RomFont8x16;
  }
}
