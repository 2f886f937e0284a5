// The stand-in PNG reader of builds without libspng, built in every build so that it keeps to
// the reader's interface: a PNG file is refused and named as one, whatever it holds.
#include "position/png_picture.h"

#include <gtest/gtest.h>
#include <string>

TEST(PngRefused, APngIsRefusedByName) {
  const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  ASSERT_TRUE(IsPngSignature(png, sizeof png));
  uint8_t pixels[640 * 80];
  PositionError error;
  EXPECT_FALSE(DecodeDiagramPng(png, sizeof png, pixels, error));
  EXPECT_NE(std::string(error.Message).find("PNG picture"), std::string::npos) << error.Message;
  EXPECT_NE(std::string(error.Message).find("without libspng"), std::string::npos) << error.Message;
  // The German one, which the editor shows, says plainly what to do instead.
  EXPECT_STREQ(error.MessageGerman, "die Datei ist ein PNG-Bild, und dieses Programm kann keine "
                                    "PNG-Bilder lesen: bitte die PCX-Datei des Diagramms öffnen");
}
