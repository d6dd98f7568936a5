/*
 * Turns symbol types and highlight states into the fixed strings that resource paths end with:
 * SQUARE_EMPTY leads to "Sprites/glow_podkladka_square_empty", FINISH to
 * "Materials/SymbolMatFINISH". Changing a string here changes which asset is loaded. Neither
 * switch has a default, so a value without a case drops to the return after it.
 */
#include "game/symbols/SymbolNames.h"

namespace game {

std::string SymbolNames::LowerSymbolTypeName(ESymbolType typeIn) {
  switch (typeIn) {
    case ESymbolType::NONE:
      return "none";
    case ESymbolType::CIRCLE:
      return "circle";
    case ESymbolType::SQUARE:
      return "square";
    case ESymbolType::SQUARE_EMPTY:
      return "square_empty";
    case ESymbolType::X:
      return "x";
    case ESymbolType::HEXA:
      return "hexa";
    case ESymbolType::SIX:
      return "six";
    case ESymbolType::CHARACTER_A:
      return "character_a";
    case ESymbolType::ARROW:
      return "arrow";
    case ESymbolType::REAL_HEXA:
      return "real_hexa";
  }
  // A value without a case shares the name of NONE.
  return "none";
}

std::string SymbolNames::HighlightStateName(EHighlightState stateIn) {
  switch (stateIn) {
    case EHighlightState::GOOD:
      return "GOOD";
    case EHighlightState::ERROR:
      return "ERROR";
    case EHighlightState::OFF:
      return "OFF";
    case EHighlightState::OFF_BUT_CONNECT:
      return "OFF_BUT_CONNECT";
    case EHighlightState::RYNNA_COLOR:
      return "RYNNA_COLOR";
    case EHighlightState::FINISH:
      return "FINISH";
    case EHighlightState::FINISH_B:
      return "FINISH_B";
  }
  // A state without a case takes the OFF look.
  return "OFF";
}

}  // namespace game
