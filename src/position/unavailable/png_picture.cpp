// The stand-in for the PNG reader in a build without libspng (the web build, for one): every
// PNG file is refused, by name, so that the user knows to give the PCX file instead.
#include "position/png_picture.h"

#include "position/message_catalogue.h"

bool DecodeDiagramPng(const uint8_t*, size_t, uint8_t*, PositionError& error) {
  return SetErrorMessage(error, "the file is a PNG picture, which this build does not read (it "
                                "was built without libspng): open the diagram's PCX file");
}
