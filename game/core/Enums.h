// Enumerations shared across the game. The numeric values are stored in level files: never
// renumber them.
#pragma once

namespace game {

// On each axis the front value is odd and its back is one higher, as with Y_FRONT 3 and Y_BACK 4;
// BEHIND at 0 and TWO_D at 7 stand outside these pairs.
enum class EDirection : int {
  BEHIND = 0,
  X_FRONT = 1,
  X_BACK = 2,
  Y_FRONT = 3,
  Y_BACK = 4,
  Z_FRONT = 5,
  Z_BACK = 6,
  TWO_D = 7,
};

enum class EFeatureType : int {
  NONE = 0,
  SYMBOLS = 1,
  ARROWS = 2,
  SYMBOL_LASERS = 3,
  CHARACTER = 4,
  ROTATOR = 5,
  CONNECTORS = 6,
  PLANE_ROTATOR = 7,
  LASER_LANTERN = 8,
  PLANE_ROTATOR_BUTTON = 9,
  SYMBOL_JOINERS = 10,
};

// NONE comes last, at 6, so a zero-initialised value is HALF, a real type; code that means no type
// has to set NONE itself. EFeatureType and ESymbolType have NONE at 0 instead.
enum class ETileType : int {
  HALF = 0,
  SINGLE = 1,
  ONE_CORNER = 2,
  SOLID = 3,
  DOUBLE = 4,
  DOUBLE_JOINER = 5,
  NONE = 6,
};

enum class ETileMovingType : int {
  MOVABLE = 0,
  UNMOVABLE = 1,
  STATIONARY = 2,
  STATIONARY_NO_BG = 3,
  UNMOVABLE_ROTABLE = 4,
  MOVABLE_ROTABLE = 5,
};

enum class ESymbolType : int {
  NONE = 0,
  CIRCLE = 1,
  SQUARE = 2,
  SQUARE_EMPTY = 3,
  X = 4,
  HEXA = 5,
  SIX = 6,
  CHARACTER_A = 7,
  ARROW = 8,
  REAL_HEXA = 9,
};

enum class ESymbolJoinerType : int {
  BELKA_SIDE = 0,
  BELKA_MID = 1,
  BELKA_UKOS = 2,
  DOT_CORNER = 3,
  DOT_TOP = 4,
  DOT_MID = 5,
  CIRCLE_QUARTER_FULL = 6,
  CIRCLE_QUARTER_CUT = 7,
};

enum class EMoveTileType : int {
  ROUNDED_4 = 0,
  ROUNDED_2 = 1,
  ROUNDED_2_A = 2,
  ROUNDED_2_B = 3,
  ROUNDED_2_CROSS = 4,
  ROUNDED_2_CROSS_A = 5,
  ROUNDED_2_CROSS_B = 6,
  ROUNDED_2_SOLO = 7,
  OUTER_CORNER = 8,
  INNER_CORNER = 9,
  INNER_CORNER_CROSS = 10,
};

enum class EMoveTileBehaviourType : int {
  NORMAL = 0,
  ICE = 1,
};

enum class EConnectorMeshType : int {
  CORNER = 0,
  LINE = 1,
  LINE_BREAK = 2,
  CROSS = 3,
  THREE = 4,
  LINE_HALF = 5,
  LINE_3_4 = 6,
  CURVED_PLANE = 7,
};

// Zero is GOOD, not OFF: a state that should start unlit has to be set to OFF (2), because
// zero-initialising it gives GOOD.
enum class EHighlightState : int {
  GOOD = 0,
  ERROR = 1,
  OFF = 2,
  OFF_BUT_CONNECT = 3,
  RYNNA_COLOR = 4,
  FINISH = 5,
  FINISH_B = 6,
};

}  // namespace game
