// The table of Popeye's fairy pieces drawn as turned symbols; see popeye_pieces.h.
#include "position/popeye_pieces.h"

const PopeyeFairyPiece PopeyeFairyPieces[2] = {
    {"g", TypeQueen, 2, "grasshopper"}, // queen upside down
    {"n", TypeKnight, 2, "nightrider"}, // knight upside down
};

namespace {

// Popeye's codes of the common fairy pieces that have no conventional turned symbol.
struct PieceName {
  std::string_view Code;
  const char* Name;
};
constexpr PieceName Names[] = {
    {"al", "alfil"},      {"am", "amazon"},        {"an", "antelope"},
    {"ar", "archbishop"}, {"bh", "bishop hopper"}, {"bl", "bishop-lion"},
    {"c", "cardinal"},    {"ca", "camel"},         {"cr", "camelrider"},
    {"da", "dabbaba"},    {"eq", "equihopper"},    {"em", "empress"},
    {"fe", "fers"},       {"gi", "giraffe"},       {"gn", "gnu"},
    {"ka", "kangaroo"},   {"kh", "kinghopper"},    {"l", "locust"},
    {"le", "leo"},        {"li", "lion"},          {"m", "moose"},
    {"ma", "mao"},        {"mo", "moa"},           {"nh", "nightrider hopper"},
    {"o", "orphan"},      {"ok", "okapi"},         {"pa", "pao"},
    {"pr", "princess"},   {"rh", "rook hopper"},   {"rl", "rook-lion"},
    {"ro", "rose"},       {"sp", "superpawn"},     {"sq", "squirrel"},
    {"va", "vao"},        {"we", "wazir"},         {"z", "zebra"},
    {"zr", "zebrarider"}, {"f", "friend"},         {"b1", "bouncer"},
    {"du", "dummy"},      {"bp", "berolina pawn"}, {"ms", "marine knight"},
};

} // namespace

const PopeyeFairyPiece* FindPopeyeFairyPiece(std::string_view code, int language) {
  if (language > 1) return nullptr; // French input names its fairy pieces otherwise
  for (const PopeyeFairyPiece& piece : PopeyeFairyPieces)
    if (piece.Code == code) return &piece;
  return nullptr;
}

const char* PopeyePieceName(std::string_view code, int language) {
  if (language != 0) return nullptr;
  for (const PieceName& name : Names)
    if (name.Code == code) return name.Name;
  return nullptr;
}
