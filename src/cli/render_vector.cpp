// Rendering a board into a print output: the outlines are loaded once (from the current
// folder, else the installed copies), the picture is drawn into memory and saved as a whole
// through the safe saving, or written to standard output.
#include "cli/render_vector.h"

#include "cli/messages.h"
#include "platform/files/dos_files.h"
#include "vector/broken_words.h"
#include "vector/vector_data.h"

bool IsVectorTarget(const RenderTarget& target) {
  const OutputFormat* format = FormatOf(target.Type);
  if (format == nullptr) return false;
  return format->Kind == KindPrint ||
         (format->Kind == KindRaster && (target.Raster.Dpi > 0 || target.Raster.BoardPixels > 0));
}

bool LoadVectorOutlines(std::string& why) {
  static bool failed = false;
  static std::string failure;
  if (failed) {
    why = failure;
    return false;
  }
  VectorLoadRecord load;
  if (LoadVectorData(why, load)) return true;
  if (load.Fault == OutlineUnreadable) why += ": " + FileErrorText(load.Code, load.SystemError);
  failed = true;
  failure = why;
  return false;
}

RenderFault RenderVectorTarget(const Board& board, const RenderTarget& target, std::string& why,
                               std::vector<std::string>* warnings) {
  // A missing or damaged outline file fails every later board alike, as pieces.bit does.
  if (!LoadVectorOutlines(why)) return RenderDataFault;
  const bool toStdout = target.Path == "-";
  String255 name;
  if (!toStdout && !FileLayerName(target.Path, name, why)) return RenderOutputFault;
  std::vector<uint8_t> bytes;
  std::vector<BrokenWord> broken;
  const bool drawn =
      RenderVector(board, target.Style, target.Type, target.Raster, bytes, why, &broken);
  for (const BrokenWord& word : broken)
    if (warnings != nullptr)
      warnings->push_back("warning: " + BrokenWordText(word) +
                          ": it is broken where its line is full");
  if (!drawn) return RenderBoardFault;
  return DeliverPicture(toStdout, name, bytes, why);
}
