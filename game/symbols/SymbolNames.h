// Names used to build resource paths from symbol types and display states.
#pragma once

#include <string>

#include "game/core/Enums.h"

namespace game {

class SymbolNames {
 public:
  // "circle", "real_hexa", ...
  static std::string LowerSymbolTypeName(ESymbolType typeIn);
  // "GOOD", "OFF_BUT_CONNECT", ...
  static std::string HighlightStateName(EHighlightState stateIn);
};

}  // namespace game
