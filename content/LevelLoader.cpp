/*
 * Turns the JSON text of a level into a LevelData, then a LevelData into scene objects. Parser
 * reads the sections in a fixed order, boards before whatever refers to them, and gathers errors
 * with their JSON paths, so one run can report several mistakes; the Load functions go on to
 * BuildLevel only when that list is empty. Builder relies on those checks, indexes boards without
 * testing again, and records what it makes in a LevelBuildContext that mechanism builders use to
 * find boards, places, tiles and groups. The level is built and woken before the intro objects are
 * added. LevelData keeps a pointer to its catalogue, so the catalogue has to outlive the build.
 */
#include "content/LevelLoader.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "content/Geometry.h"
#include "content/MeshBuilder.h"
#include "engine/Camera.h"
#include "engine/DataFile.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/core/FeatureContainer.h"
#include "game/core/GameManagerScript.h"
#include "game/core/LayersAndTags.h"
#include "game/flow/FigureAnimator.h"
#include "game/flow/FrameRate.h"
#include "game/flow/LevelAnimationManager.h"
#include "game/flow/LevelProgressAnimator.h"
#include "game/flow/ObjectAnimator.h"
#include "game/flow/QualityManager.h"
#include "game/flow/RateAppScript.h"
#include "game/input/MovePlaceCollider.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/MovePlaceTileHighlight.h"
#include "game/input/MovePlaceTileMesh.h"
#include "game/input/RealTouchCollider.h"
#include "game/input/TileTouchCollider.h"
#include "game/input/TouchManager.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/tiles/HighlightSpriteScript.h"
#include "game/tiles/TileBGScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileMovingTypeScript.h"
#include "game/tiles/TileOutlineScript.h"
#include "game/tiles/TileScript.h"

namespace content {

using game::EConnectorMeshType;
using game::EDirection;
using game::EMoveTileBehaviourType;
using game::EMoveTileType;
using game::ESymbolJoinerType;
using game::ESymbolType;
using game::ETileMovingType;
using game::ETileType;
using json = nlohmann::json;

// The strings in these tables are the spelling used by level files, so renaming one makes files
// that use it fail to parse. The bounds are written out: a bound raised without a new row leaves a
// value-initialised entry at the end of the table.
const EnumName<ETileType> kTileTypeNames[7] = {
    {"HALF", ETileType::HALF},
    {"SINGLE", ETileType::SINGLE},
    {"ONE_CORNER", ETileType::ONE_CORNER},
    {"SOLID", ETileType::SOLID},
    {"DOUBLE", ETileType::DOUBLE},
    {"DOUBLE_JOINER", ETileType::DOUBLE_JOINER},
    {"NONE", ETileType::NONE},
};
const EnumName<ETileMovingType> kTileMovingTypeNames[6] = {
    {"MOVABLE", ETileMovingType::MOVABLE},
    {"UNMOVABLE", ETileMovingType::UNMOVABLE},
    {"STATIONARY", ETileMovingType::STATIONARY},
    {"STATIONARY_NO_BG", ETileMovingType::STATIONARY_NO_BG},
    {"UNMOVABLE_ROTABLE", ETileMovingType::UNMOVABLE_ROTABLE},
    {"MOVABLE_ROTABLE", ETileMovingType::MOVABLE_ROTABLE},
};
// Read in three places: a board's default type, its legend and its "placeTypes".
const EnumName<EMoveTileType> kMoveTileTypeNames[11] = {
    {"ROUNDED_4", EMoveTileType::ROUNDED_4},
    {"ROUNDED_2", EMoveTileType::ROUNDED_2},
    {"ROUNDED_2_A", EMoveTileType::ROUNDED_2_A},
    {"ROUNDED_2_B", EMoveTileType::ROUNDED_2_B},
    {"ROUNDED_2_CROSS", EMoveTileType::ROUNDED_2_CROSS},
    {"ROUNDED_2_CROSS_A", EMoveTileType::ROUNDED_2_CROSS_A},
    {"ROUNDED_2_CROSS_B", EMoveTileType::ROUNDED_2_CROSS_B},
    {"ROUNDED_2_SOLO", EMoveTileType::ROUNDED_2_SOLO},
    {"OUTER_CORNER", EMoveTileType::OUTER_CORNER},
    {"INNER_CORNER", EMoveTileType::INNER_CORNER},
    {"INNER_CORNER_CROSS", EMoveTileType::INNER_CORNER_CROSS},
};
const EnumName<EMoveTileBehaviourType> kMoveTileBehaviourTypeNames[2] = {
    {"NORMAL", EMoveTileBehaviourType::NORMAL},
    {"ICE", EMoveTileBehaviourType::ICE},
};
const EnumName<ESymbolType> kSymbolTypeNames[10] = {
    {"NONE", ESymbolType::NONE},     {"CIRCLE", ESymbolType::CIRCLE},
    {"SQUARE", ESymbolType::SQUARE}, {"SQUARE_EMPTY", ESymbolType::SQUARE_EMPTY},
    {"X", ESymbolType::X},           {"HEXA", ESymbolType::HEXA},
    {"SIX", ESymbolType::SIX},       {"CHARACTER_A", ESymbolType::CHARACTER_A},
    {"ARROW", ESymbolType::ARROW},   {"REAL_HEXA", ESymbolType::REAL_HEXA},
};
// Joiner pieces read their "type" through this table, in the joiner feature's own settings.
const EnumName<ESymbolJoinerType> kSymbolJoinerTypeNames[8] = {
    {"BELKA_SIDE", ESymbolJoinerType::BELKA_SIDE},
    {"BELKA_MID", ESymbolJoinerType::BELKA_MID},
    {"BELKA_UKOS", ESymbolJoinerType::BELKA_UKOS},
    {"DOT_CORNER", ESymbolJoinerType::DOT_CORNER},
    {"DOT_TOP", ESymbolJoinerType::DOT_TOP},
    {"DOT_MID", ESymbolJoinerType::DOT_MID},
    {"CIRCLE_QUARTER_FULL", ESymbolJoinerType::CIRCLE_QUARTER_FULL},
    {"CIRCLE_QUARTER_CUT", ESymbolJoinerType::CIRCLE_QUARTER_CUT},
};
const EnumName<EConnectorMeshType> kConnectorMeshTypeNames[8] = {
    {"CORNER", EConnectorMeshType::CORNER},
    {"LINE", EConnectorMeshType::LINE},
    {"LINE_BREAK", EConnectorMeshType::LINE_BREAK},
    {"CROSS", EConnectorMeshType::CROSS},
    {"THREE", EConnectorMeshType::THREE},
    {"LINE_HALF", EConnectorMeshType::LINE_HALF},
    {"LINE_3_4", EConnectorMeshType::LINE_3_4},
    {"CURVED_PLANE", EConnectorMeshType::CURVED_PLANE},
};
const EnumName<EDirection> kDirectionNames[8] = {
    {"BEHIND", EDirection::BEHIND}, {"X_FRONT", EDirection::X_FRONT},
    {"X_BACK", EDirection::X_BACK}, {"Y_FRONT", EDirection::Y_FRONT},
    {"Y_BACK", EDirection::Y_BACK}, {"Z_FRONT", EDirection::Z_FRONT},
    {"Z_BACK", EDirection::Z_BACK}, {"TWO_D", EDirection::TWO_D},
};

// Cell (0, 0) lies at the board's position and the board turns about that point. Rows are counted
// downwards, so a row becomes a negative local y: on an unturned board at the origin, column 2,
// row 3 is (2, -3, 0).
engine::Vector3 BoardData::CellWorld(int col, int row) const {
  const engine::Vector3 local{static_cast<float>(col) * geometry::kCell,
                              -static_cast<float>(row) * geometry::kCell, 0};
  return position + engine::Quaternion::Euler(rotation) * local;
}

// A linear scan over the board's places; null when the cell has none. The pointer goes into
// `places` and is valid until that vector changes.
const PlaceData* BoardData::FindPlace(int col, int row) const {
  for (const auto& p : places)
    if (p.col == col && p.row == row) return &p;
  return nullptr;
}

// Gives -1 for an unknown name, which callers must test before using it as an index.
int LevelData::BoardIndex(const std::string& boardName) const {
  for (size_t i = 0; i < boards.size(); ++i)
    if (boards[i].name == boardName) return static_cast<int>(i);
  return -1;
}

// One error per line with no trailing newline; an empty string when there are no errors.
std::string LoadResult::Message() const {
  std::string s;
  for (const auto& e : errors) {
    if (!s.empty()) s += "\n";
    s += e.ToString();
  }
  return s;
}

// ---------------------------------------------------------------------------------------------
// Levels folder and names

namespace {
// A world's own levels folder, when one was set.
struct LevelsFolderSetting {
  // Empty means that nothing was set, and LevelsFolder falls back to its defaults.
  std::filesystem::path folder;
};
}  // namespace

// The setting belongs to the current world, so another world keeps its own. Passing an empty path
// brings the default folder back.
void SetLevelsFolder(std::filesystem::path folder) {
  engine::World::Current().Slot<LevelsFolderSetting>().folder = std::move(folder);
}

// The world's own folder comes first, then the directory fixed at compile time, and last "levels"
// relative to the working directory.
std::filesystem::path LevelsFolder() {
  const std::filesystem::path& set = engine::World::Current().Slot<LevelsFolderSetting>().folder;
  if (!set.empty()) return set;
#ifdef TILEFOLD_LEVELS_DIR
  return std::filesystem::path(TILEFOLD_LEVELS_DIR);
#else
  return std::filesystem::path("levels");
#endif
}

// A name becomes a file name in LevelFilePath. Neither a dot nor a path separator passes, so a
// name such as "../x" cannot lead out of the levels folder. The ranges are spelled out in ASCII,
// which keeps the answer independent of the locale.
bool IsValidLevelName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Checks the name but not whether the file exists; a missing file shows up when it is read.
std::optional<std::filesystem::path> LevelFilePath(std::string_view name) {
  if (!IsValidLevelName(name)) return std::nullopt;
  return LevelsFolder() / (std::string(name) + ".json");
}

// Reads "cell" as [column, row], both from `lowest` to `highest` inclusive. On failure it reports
// one error and leaves `col` and `row` as they were. A number written as 2.0 counts as a fraction
// in the JSON library and is refused.
bool ReadCell(const json& obj, int& col, int& row, ErrorSink& at, int lowest, int highest) {
  const auto cell = obj.find("cell");
  if (cell == obj.end()) {
    at.Error("cell", "missing required field");
    return false;
  }
  if (!cell->is_array() || cell->size() != 2 || !(*cell)[0].is_number_integer() ||
      !(*cell)[1].is_number_integer()) {
    at.Error("cell", "expected [column, row], two whole numbers");
    return false;
  }
  // Compared as 64-bit values before narrowing: 4294967297 cut to 32 bits first would turn into 1
  // and pass the range check.
  const auto c = (*cell)[0].get<int64_t>();
  const auto r = (*cell)[1].get<int64_t>();
  if (c < lowest || r < lowest || c > highest || r > highest) {
    at.Error("cell", "outside the board's grid");
    return false;
  }
  col = static_cast<int>(c);
  row = static_cast<int>(r);
  return true;
}

// A board may be named or given by its index in the file. An absent reference returns false
// without an error unless `required`, so a caller that must tell "absent" from "wrong" looks at
// the key itself. After an unknown name `board` holds -1, so the output may be used only when the
// result is true.
bool ReadBoardRef(const json& obj, const LevelData& level, int& board, ErrorSink& at,
                  bool required) {
  const auto ref = obj.find("board");
  if (ref == obj.end()) {
    if (required) at.Error("board", "missing required field");
    return false;
  }
  if (ref->is_number_integer()) {
    const auto i = ref->get<int64_t>();
    if (i < 0 || i >= static_cast<int64_t>(level.boards.size())) {
      at.Error("board", "no board with index " + std::to_string(i));
      return false;
    }
    board = static_cast<int>(i);
    return true;
  }
  if (ref->is_string()) {
    const std::string name = ref->get<std::string>();
    board = level.BoardIndex(name);
    if (board < 0) at.Error("board", "no board named \"" + name + "\"");
    return board >= 0;
  }
  at.Error("board", "expected a board name or index");
  return false;
}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

// Bounds the rows of a board, the length of a row and, less one, the column and row numbers of a
// cell.
constexpr int kMaxGridSide = 64;
// Per level; the shipped levels use a few dozen of each. Building is linear in places and
// tiles, and a file at the size limit could otherwise ask for millions.
constexpr size_t kMaxBoards = 64;
// Counted over the whole level, not per board: one full grid of 64 by 64 is exactly 4096 places
// and uses up the allowance.
constexpr size_t kMaxPlaces = 4096;
// Also the limit on groups, since a group needs at least one tile.
constexpr size_t kMaxTiles = 1024;
constexpr size_t kMaxMechanisms = 256;

// Built-in place characters; a board's "legend" may add others.
struct PlaceKind {
  EMoveTileType type;
  EMoveTileBehaviourType behaviour;
  bool blocker = false;  // a solid blocker stands on the place
};

// A character for messages: 'x', or its code when it is not printable ASCII.
std::string CharName(char c) {
  // Plain char may be signed. Without the cast a byte such as 0xc3 could be negative and would
  // print as more than two hex digits. The longest code, "0xff", fits the buffer with its
  // terminator.
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0x20 && u < 0x7f) return std::string("'") + c + "'";
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02x", u);
  return buf;
}

// Parses one text into the LevelData it was given. ErrorSinks made here write into errors_ through
// a pointer, so they must not outlive the parser. Sections are stored as they are read, even when
// others fail, which means the LevelData is complete only if the result has no errors.
class Parser {
 public:
  Parser(std::string file, LevelData& out, const Catalogue& catalogue)
      : file_(std::move(file)), out_(out), catalogue_(catalogue) {}

  LoadResult Run(const std::string& text) {
    // Whatever the caller had in the output is dropped, even if the text turns out to be
    // unreadable.
    out_ = LevelData{};
    out_.file = file_;
    // Only the address is kept. BuildLevel looks up the builders through it later, so the
    // catalogue must still exist then.
    out_.catalogue = &catalogue_;
    engine::JsonParse parsed = engine::ParseJson(text);
    if (!parsed.ok()) {
      // A syntax error carries the parser's position; nesting and repeated keys their path.
      ErrorSink(file_, parsed.path, &errors_).Error(parsed.error);
      return Result();
    }
    const json& root = parsed.value;
    if (!root.is_object()) {
      Root().Error("the level must be a JSON object");
      return Result();
    }
    ErrorSink sink = Root();
    // A new section needs its key in this list as well as its own call below.
    CheckKeys(root,
              {"name", "camera", "looks", "flags", "boards", "groups", "mechanisms", "intro",
               "figure", "rateApp"},
              sink);
    ReadString(root, "name", out_.name, sink);
    ParseCamera(root, sink);
    ParseLooks(root, out_.looks, sink);
    ParseFlags(root, sink);
    // Groups, mechanisms and the intro look boards up in out_.boards, so this comes before them.
    // If it hits a limit that list is cut short, and they are skipped.
    ParseBoards(root, sink);
    // A level over a size limit is refused as a whole: what follows would only add noise.
    if (!tooLarge_) ParseGroups(root, sink);
    // After the groups, because a mechanism's validator receives the LevelData read so far.
    if (!tooLarge_) ParseMechanisms(root, sink);
    if (!tooLarge_) ParseIntro(root, sink);
    // These last two sections refer to no board or group, so they are checked even in a level that
    // is too large.
    ParseFigure(root, sink);
    ParseRateApp(root, sink);
    return Result();
  }

 private:
  ErrorSink Root() { return ErrorSink(file_, "", &errors_); }

  // Reports that the level holds more of something than any level may; true when it does.
  bool OverLimit(size_t count, size_t limit, const char* what, ErrorSink& at) {
    // The limit itself is allowed: 4096 places pass, 4097 do not.
    if (count <= limit) return false;
    at.Error(std::string("too many ") + what + " in the level (at most " + std::to_string(limit) +
             ")");
    // Stays set for the rest of the run; Run then leaves out the sections that depend on complete
    // lists.
    tooLarge_ = true;
    return true;
  }

  // Names that later parts refer to are unique; an unnamed entry's default name counts too.
  bool TakeName(std::set<std::string>& taken, const std::string& name, bool named, const char* kind,
                ErrorSink& at) {
    // The first holder keeps the name. Default names take part: if board 0 is called "Board1" and
    // board 1 has no name, board 1 clashes through its default and gets the second message.
    if (taken.insert(name).second) return true;
    // An unnamed entry has no "name" field to point at, so its error goes to the entry itself.
    if (named)
      at.Error("name", std::string("another ") + kind + " has this name");
    else
      at.Error(std::string("its default name \"") + name + "\" is another " + kind +
               "'s name; name it");
    return false;
  }
  LoadResult Result() {
    LoadResult r;
    r.errors = errors_;
    return r;
  }

  // Null means that the key is absent. A key whose value is JSON null gives a pointer to that
  // null, so an optional section written as null is still reported as having the wrong type. The
  // pointer goes into `obj`.
  static const json* Member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }

  // `v` must not be null: callers test the result of Member first or pass the address of an array
  // element.
  bool RequireObject(const json* v, ErrorSink& at) {
    if (!v->is_object()) {
      at.Error("expected an object");
      return false;
    }
    return true;
  }

  // Size and position go through temporaries and are stored only when the file gives usable
  // values; otherwise LevelData keeps its own defaults.
  void ParseCamera(const json& root, ErrorSink& sink) {
    const json* cam = Member(root, "camera");
    if (!cam) return;
    ErrorSink at = sink.At("camera");
    if (!RequireObject(cam, at)) return;
    CheckKeys(*cam, {"orthographicSize", "position", "rotation"}, at);
    float size = 0;
    if (ReadFloat(*cam, "orthographicSize", size, at)) {
      if (size > 0)
        out_.camera.orthographicSize = size;
      else
        at.Error("orthographicSize", "must be above 0");
    }
    engine::Vector3 p;
    if (ReadVector3(*cam, "position", p, at)) out_.camera.position = p;
    ReadVector3(*cam, "rotation", out_.camera.rotation, at);
  }

  // Values are read straight into the flags, so an absent key keeps the default. A new flag needs
  // three changes: the key list here, a read below, and the copy to the manager in BuildManager.
  void ParseFlags(const json& root, ErrorSink& sink) {
    const json* flags = Member(root, "flags");
    if (!flags) return;
    ErrorSink at = sink.At("flags");
    if (!RequireObject(flags, at)) return;
    LevelFlags& f = out_.flags;
    CheckKeys(*flags,
              {"is3D", "randomizeNumbers", "tileToDeleteCount", "isConstantMoveDetection",
               "forceMultiPlaneRotatorConnections", "isJoinersLevel", "isIconScene",
               "FORCE_NO_LEVEL_OUT_ANIMATION", "removeMPTonLOW_END", "overrideLevelInAnimation",
               "TRANSPARENT_MPT_BRIGHTER"},
              at);
    ReadBool(*flags, "is3D", f.is3D, at);
    ReadBool(*flags, "randomizeNumbers", f.randomizeNumbers, at);
    // The sign is tested only when a number was really read, so a value of the wrong type does not
    // bring a second error.
    if (ReadInt(*flags, "tileToDeleteCount", f.tileToDeleteCount, at) && f.tileToDeleteCount < 0)
      at.Error("tileToDeleteCount", "must not be negative");
    ReadBool(*flags, "isConstantMoveDetection", f.isConstantMoveDetection, at);
    ReadBool(*flags, "forceMultiPlaneRotatorConnections", f.forceMultiPlaneRotatorConnections, at);
    ReadBool(*flags, "isJoinersLevel", f.isJoinersLevel, at);
    ReadBool(*flags, "isIconScene", f.isIconScene, at);
    ReadBool(*flags, "FORCE_NO_LEVEL_OUT_ANIMATION", f.FORCE_NO_LEVEL_OUT_ANIMATION, at);
    ReadBool(*flags, "removeMPTonLOW_END", f.removeMPTonLOW_END, at);
    ReadBool(*flags, "overrideLevelInAnimation", f.overrideLevelInAnimation, at);
    ReadBool(*flags, "TRANSPARENT_MPT_BRIGHTER", f.TRANSPARENT_MPT_BRIGHTER, at);
  }

  // A place's type and behaviour from an object {"moveTileType", "moveTileBehaviourType"}.
  void ReadPlaceKind(const json& obj, PlaceKind& kind, ErrorSink& at,
                     std::initializer_list<std::string_view> extraKeys) {
    // Two callers share this with different extra keys: the legend allows "blocker", "placeTypes"
    // allows "cell". The extra keys are merely accepted here; each caller reads its own.
    std::vector<std::string_view> keys{"moveTileType", "moveTileBehaviourType"};
    keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = false;
      for (auto k : keys) known = known || k == it.key();
      if (!known) at.Error(it.key(), "unknown field");
    }
    // Fields the object leaves out keep what `kind` came in with: the board's base in the legend,
    // the place's present kind in "placeTypes".
    ReadEnum(obj, "moveTileType", kind.type, kMoveTileTypeNames, at);
    ReadEnum(obj, "moveTileBehaviourType", kind.behaviour, kMoveTileBehaviourTypeNames, at);
  }

  // For each board: its frame, the legend that gives characters a meaning, the rows of characters
  // that make the places, and last the "placeTypes" that change single places. The order matters,
  // since rows need the finished legend and "placeTypes" needs the finished places.
  void ParseBoards(const json& root, ErrorSink& sink) {
    const json* boards = Member(root, "boards");
    if (!boards) {
      sink.Error("boards", "missing required field");
      return;
    }
    ErrorSink at = sink.At("boards");
    if (!boards->is_array()) {
      at.Error("expected an array of boards");
      return;
    }
    if (boards->empty()) at.Error("a level needs at least one board");
    if (OverLimit(boards->size(), kMaxBoards, "boards", at)) return;
    std::set<std::string> names;
    size_t placeCount = 0;
    for (size_t i = 0; i < boards->size(); ++i) {
      const json& b = (*boards)[i];
      ErrorSink bat = at.At(i);
      BoardData board;
      board.jsonPath = bat.path();
      // Stands unless the file names the board. The number is the board's index, counted from 0.
      board.name = "Board" + std::to_string(i);
      if (!RequireObject(&b, bat)) {
        // A broken entry still takes its slot. Without it the boards after it would move down one
        // index, and references to them by number would reach the wrong board.
        out_.boards.push_back(board);
        continue;
      }
      CheckKeys(b,
                {"name", "position", "rotation", "moveTileType", "legend", "places", "placeTypes"},
                bat);
      const bool named = ReadString(b, "name", board.name, bat);
      TakeName(names, board.name, named, "board", bat);
      ReadVector3(b, "position", board.position, bat);
      ReadVector3(b, "rotation", board.rotation, bat);

      // The board's own "moveTileType" becomes the default for the built-in characters and for new
      // legend entries.
      PlaceKind base{EMoveTileType::ROUNDED_4, EMoveTileBehaviourType::NORMAL};
      ReadEnum(b, "moveTileType", base.type, kMoveTileTypeNames, bat);
      // Keyed by single characters. The board's own legend is written over these three, so a file
      // may redefine them too.
      std::map<char, PlaceKind> legend{
          {'.', {base.type, EMoveTileBehaviourType::NORMAL}},
          {'i', {base.type, EMoveTileBehaviourType::ICE}},
          {'#', {base.type, EMoveTileBehaviourType::NORMAL, true}},
      };
      if (const json* lg = Member(b, "legend")) {
        ErrorSink lat = bat.At("legend");
        if (RequireObject(lg, lat)) {
          for (auto it = lg->begin(); it != lg->end(); ++it) {
            ErrorSink kat = lat.At(it.key());
            // The length is in bytes, so a character outside ASCII, which takes two or more in
            // UTF-8, cannot be a key. A space is refused because it marks a cell without a place.
            if (it.key().size() != 1 || it.key()[0] == ' ') {
              kat.Error("a legend key is one character other than a space");
              continue;
            }
            if (!it->is_object()) {
              kat.Error("expected an object");
              continue;
            }
            // Starts from the base kind and not from an earlier meaning of the same character: a
            // legend entry for "i" without a behaviour makes a NORMAL place, and one for "#"
            // without "blocker" makes a place with no blocker on it.
            PlaceKind kind = base;
            ReadPlaceKind(*it, kind, kat, {"blocker"});
            ReadBool(*it, "blocker", kind.blocker, kat);
            legend[it.key()[0]] = kind;
          }
        }
      }

      const json* rows = Member(b, "places");
      if (!rows) {
        bat.Error("places", "missing required field");
      } else if (!rows->is_array()) {
        bat.Error("places", "expected an array of strings, one per row");
      } else {
        ErrorSink rat = bat.At("places");
        if (rows->size() > static_cast<size_t>(kMaxGridSide))
          rat.Error("too many rows (at most " + std::to_string(kMaxGridSide) + ")");
        // Rows past the limit were reported once above and are not read, so a long list does not
        // bring an error for each of them.
        for (size_t r = 0; r < rows->size() && r < static_cast<size_t>(kMaxGridSide); ++r) {
          const json& row = (*rows)[r];
          if (!row.is_string()) {
            rat.Error(r, "expected a string");
            continue;
          }
          const std::string s = row.get<std::string>();
          if (s.size() > static_cast<size_t>(kMaxGridSide)) {
            rat.Error(r, "row too long (at most " + std::to_string(kMaxGridSide) + ")");
            // The whole row is left out. Row numbers come from the array index, so the rows below
            // keep theirs.
            continue;
          }
          for (size_t c = 0; c < s.size(); ++c) {
            // A gap makes no place but still takes its column: the row ". ." has places in columns
            // 0 and 2.
            if (s[c] == ' ') continue;
            auto k = legend.find(s[c]);
            if (k == legend.end()) {
              rat.Error(r, "unknown place character " + CharName(s[c]) + " in column " +
                               std::to_string(c));
              continue;
            }
            // A cell is visited once, so a board has at most one place per cell, which the lookups
            // by cell rely on. The braces fill PlaceData in the order of its fields.
            board.places.push_back({static_cast<int>(c), static_cast<int>(r), k->second.type,
                                    k->second.behaviour, k->second.blocker});
          }
        }
      }

      // A running total over the boards so far. The board that crosses the limit is not stored,
      // nor are those after it.
      placeCount += board.places.size();
      if (OverLimit(placeCount, kMaxPlaces, "places", bat)) return;

      if (const json* pts = Member(b, "placeTypes")) {
        ErrorSink pat = bat.At("placeTypes");
        if (!pts->is_array()) {
          pat.Error("expected an array");
        } else if (pts->size() > board.places.size()) {
          // More entries than places must repeat a cell or name one without a place. Refusing them
          // here also bounds the search below, which walks all the board's places for each entry.
          pat.Error("more entries than the board has places");
        } else {
          // Cell -> the entry that set it: a second entry for a cell would silently win.
          std::map<std::pair<int, int>, std::string> typed;
          for (size_t j = 0; j < pts->size(); ++j) {
            const json& pt = (*pts)[j];
            ErrorSink jat = pat.At(j);
            if (!RequireObject(&pt, jat)) continue;
            int col = 0, row = 0;
            if (!ReadCell(pt, col, row, jat, 0, kMaxGridSide - 1)) continue;
            PlaceData* place = nullptr;
            // Looks through the local `board`, which has not been moved into out_.boards yet.
            for (auto& p : board.places)
              if (p.col == col && p.row == row) place = &p;
            if (!place) {
              jat.Error("cell", "no place at this cell");
              continue;
            }
            // emplace leaves an existing entry alone, so on a repeat `earlier` still holds the
            // path of the first one, for the message.
            auto [earlier, first] = typed.emplace(std::make_pair(col, row), jat.path());
            if (!first) {
              jat.Error("cell", "another entry sets this cell (" + earlier->second + ")");
              continue;
            }
            // Starting from the present kind lets an entry change the type alone or the behaviour
            // alone. Whether a blocker stands there is not written back, so it stays as the legend
            // set it.
            PlaceKind kind{place->moveTileType, place->moveTileBehaviourType};
            ReadPlaceKind(pt, kind, jat, {"cell"});
            place->moveTileType = kind.type;
            place->moveTileBehaviourType = kind.behaviour;
          }
        }
      }
      out_.boards.push_back(std::move(board));
    }
  }

  // Reads the groups and checks each tile against the boards: its cell must have a place, no
  // blocker may stand there, and no other tile of any group may share it.
  void ParseGroups(const json& root, ErrorSink& sink) {
    const json* groups = Member(root, "groups");
    if (!groups) return;  // a level may have nothing to move
    ErrorSink at = sink.At("groups");
    if (!groups->is_array()) {
      at.Error("expected an array of groups");
      return;
    }
    // Tested before any group is read. The limit for tiles serves here because groups without
    // tiles are refused anyway.
    if (OverLimit(groups->size(), kMaxTiles, "groups", at)) return;
    // Occupied cells: (board, col, row) -> the first tile's path.
    std::map<std::tuple<int, int, int>, std::string> occupied;
    std::set<std::string> names;
    size_t tileCount = 0;
    for (size_t i = 0; i < groups->size(); ++i) {
      const json& g = (*groups)[i];
      ErrorSink gat = at.At(i);
      GroupData group;
      group.jsonPath = gat.path();
      group.name = "Group" + std::to_string(i);
      // Unlike a board, a broken group leaves no placeholder: later sections find groups by name,
      // not by index.
      if (!RequireObject(&g, gat)) continue;
      CheckKeys(g, {"name", "board", "tiles"}, gat);
      const bool named = ReadString(g, "name", group.name, gat);
      TakeName(names, group.name, named, "group", gat);
      int groupBoard = 0;
      // False both when the group names no board and when its reference is wrong; the tiles below
      // need to tell the two apart.
      const bool hasGroupBoard = ReadBoardRef(g, out_, groupBoard, gat);
      const json* tiles = Member(g, "tiles");
      if (!tiles) {
        gat.Error("tiles", "missing required field");
        continue;
      }
      if (!tiles->is_array() || tiles->empty()) {
        gat.Error("tiles", "expected a non-empty array of tiles");
        continue;
      }
      // Added up over the groups and tested before the tiles are read, so an oversized array is
      // turned down without walking it.
      tileCount += tiles->size();
      if (OverLimit(tileCount, kMaxTiles, "tiles", gat)) return;
      ErrorSink tsat = gat.At("tiles");
      for (size_t t = 0; t < tiles->size(); ++t) {
        const json& tj = (*tiles)[t];
        ErrorSink tat = tsat.At(t);
        TileData tile;
        tile.jsonPath = tat.path();
        if (!RequireObject(&tj, tat)) continue;
        CheckKeys(tj,
                  {"cell", "board", "turn", "isTrailing", "tileMovingType", "tileType",
                   "featureType", "isUnmovable", "isJoiner", "feature"},
                  tat);
        // Everything reported for this tile, by its feature's validator too, lands in errors_, so
        // comparing sizes at the end shows whether the tile was faultless.
        const size_t before = errors_.size();
        tile.board = groupBoard;
        // A tile's own "board" wins over the group's, and with neither it stands on board 0. If
        // the group's reference was wrong, the check of the cell is skipped, so one bad name is
        // not followed by an error for each tile.
        bool boardOk = true;
        if (tj.contains("board"))
          boardOk = ReadBoardRef(tj, out_, tile.board, tat);
        else if (!hasGroupBoard && g.contains("board"))
          boardOk = false;  // the group's reference was already reported
        const bool cellOk = ReadCell(tj, tile.col, tile.row, tat, 0, kMaxGridSide - 1);
        if (ReadFloat(tj, "turn", tile.turn, tat)) {
          // A quotient that is not whole changes on the way to int and back: 270 gives 3 and
          // passes, 45 gives 0.5, becomes 0 and is refused. Negative multiples such as -90 pass as
          // well.
          const float q = tile.turn / 90.0f;
          if (q != static_cast<float>(static_cast<int>(q)))
            tat.Error("turn", "must be a multiple of 90");
        }
        ReadBool(tj, "isTrailing", tile.isTrailing, tat);
        ReadEnum(tj, "tileMovingType", tile.tileMovingType, kTileMovingTypeNames, tat);
        ReadEnum(tj, "tileType", tile.tileType, kTileTypeNames, tat);
        const FeatureRegistration* feature = ReadFeatureType(tj, tat);
        if (feature) tile.featureType = feature->type;
        // Stored only when the file gives it, so that BuildTile can tell "false" from "not said"
        // and leave the collider's own value alone.
        bool unmovable = false;
        if (ReadBool(tj, "isUnmovable", unmovable, tat)) tile.isUnmovable = unmovable;
        ReadBool(tj, "isJoiner", tile.isJoiner, tat);

        if (const json* f = Member(tj, "feature")) {
          if (!f->is_object())
            tat.Error("feature", "expected an object");
          else
            tile.feature = *f;
        }
        // Runs even when the tile has no "feature" object, so a feature with required settings can
        // report them missing, as the joiner does for its "pieces".
        if (feature && feature->validate) {
          ErrorSink fat = tat.At("feature");
          feature->validate(tile.feature, fat);
        }

        // With no boards in the level tile.board is 0 and the list is empty; the last test
        // prevents indexing into it. ParseBoards has already reported that case.
        if (boardOk && cellOk && tile.board < static_cast<int>(out_.boards.size())) {
          const BoardData& board = out_.boards[static_cast<size_t>(tile.board)];
          const PlaceData* place = board.FindPlace(tile.col, tile.row);
          if (!place) {
            tat.Error("cell", "no place at cell [" + std::to_string(tile.col) + ", " +
                                  std::to_string(tile.row) + "] of board \"" + board.name + "\"");
          } else if (place->blocker) {
            tat.Error("cell", "a blocker stands on cell [" + std::to_string(tile.col) + ", " +
                                  std::to_string(tile.row) + "] of board \"" + board.name + "\"");
          } else {
            // The key holds the board too, so equal cells on two boards do not clash. emplace
            // keeps the first tile's path, which the message then names. A tile claims its cell
            // even if something else about it is wrong.
            auto key = std::make_tuple(tile.board, tile.col, tile.row);
            auto [it, inserted] = occupied.emplace(key, tat.path());
            if (!inserted)
              tat.Error("cell", "another tile stands on this cell (" + it->second + ")");
          }
        }
        // Tiles with an error are left out, while the rest of the group is still read and checked.
        if (errors_.size() == before) group.tiles.push_back(std::move(tile));
      }
      // Stored even if all its tiles were refused, so its name stays known and ParseIntro does not
      // report it as missing.
      out_.groups.push_back(std::move(group));
    }
  }

  // Last: their validators may look at the boards and groups.
  void ParseMechanisms(const json& root, ErrorSink& sink) {
    const json* list = Member(root, "mechanisms");
    if (!list) return;
    ErrorSink at = sink.At("mechanisms");
    if (!list->is_array()) {
      at.Error("expected an array of mechanisms");
      return;
    }
    if (OverLimit(list->size(), kMaxMechanisms, "mechanisms", at)) return;
    for (size_t i = 0; i < list->size(); ++i) {
      const json& m = (*list)[i];
      ErrorSink mat = at.At(i);
      if (!RequireObject(&m, mat)) continue;
      MechanismData data;
      data.jsonPath = mat.path();
      if (!ReadString(m, "type", data.type, mat, true)) continue;
      // The settings are the entry without its "type". That key is used up here, so a mechanism's
      // validator need not allow for it. Erasing works on a copy, and the parsed root stays whole.
      data.settings = m;
      data.settings.erase("type");
      const MechanismRegistration* mechanism = catalogue_.FindMechanism(data.type);
      if (!mechanism) {
        mat.Error("type", "no builder for mechanism type \"" + data.type + "\"");
        continue;
      }
      // Gets the entry's own sink, so its errors carry the path of this mechanism. The entry is
      // stored whatever the validator reports; an error anywhere keeps the Load functions from
      // building the level.
      if (mechanism->validate) mechanism->validate(data.settings, out_, mat);
      out_.mechanisms.push_back(std::move(data));
    }
  }

  // After the boards and groups: "fly" may name them.
  void ParseIntro(const json& root, ErrorSink& sink) {
    const json* intro = Member(root, "intro");
    if (!intro) return;
    ErrorSink at = sink.At("intro");
    if (!RequireObject(intro, at)) return;
    CheckKeys(*intro, {"fly", "fromUp"}, at);
    // Read before "fly", because the function returns early when "fly" is absent or a string.
    ReadBool(*intro, "fromUp", out_.intro.fromUp, at);
    const json* fly = Member(*intro, "fly");
    if (!fly) return;
    static constexpr const char* kWhat =
        "expected \"groups\", \"boards\", \"none\" or an array of board and group names";
    // A string picks a whole set at once; an array lists single objects by name.
    if (fly->is_string()) {
      const std::string v = fly->get<std::string>();
      if (v == "groups")
        out_.intro.fly = IntroData::Fly::GROUPS;
      else if (v == "boards")
        out_.intro.fly = IntroData::Fly::BOARDS;
      else if (v == "none")
        out_.intro.fly = IntroData::Fly::NONE;
      else
        at.Error("fly", kWhat);
      return;
    }
    if (!fly->is_array()) {
      at.Error("fly", kWhat);
      return;
    }
    // Set before the names are read, so an empty array is valid and means that nothing flies in.
    out_.intro.fly = IntroData::Fly::NAMED;
    ErrorSink fat = at.At("fly");
    std::set<std::string> seen;
    for (size_t i = 0; i < fly->size(); ++i) {
      const json& v = (*fly)[i];
      if (!v.is_string()) {
        fat.Error(i, "expected the name of a board or a group");
        continue;
      }
      const std::string name = v.get<std::string>();
      // Boards and groups are checked for unique names separately, so one name may belong to both.
      // That is an error only when the name is listed here, where BuildIntro could not tell which
      // is meant.
      const bool board = out_.BoardIndex(name) >= 0;
      const bool group = std::any_of(out_.groups.begin(), out_.groups.end(),
                                     [&](const GroupData& g) { return g.name == name; });
      if (!board && !group)
        fat.Error(i, "no board or group is named \"" + name + "\"");
      else if (board && group)
        fat.Error(i, "\"" + name + "\" names a board and a group; rename one");
      else if (!seen.insert(name).second)
        fat.Error(i, "\"" + name + "\" is listed twice");
      else
        out_.intro.names.push_back(name);
    }
  }

  void ParseFigure(const json& root, ErrorSink& sink) {
    const json* figure = Member(root, "figure");
    if (!figure) return;
    ErrorSink at = sink.At("figure");
    if (!RequireObject(figure, at)) return;
    CheckKeys(*figure, {"centre"}, at);
    engine::Vector3 centre;
    if (!ReadVector3(*figure, "centre", centre, at)) return;
    // Doubling turns half units into whole numbers: -2.5 becomes -5 and passes, 1.25 becomes 2.5,
    // which is half a unit from the nearest whole number, and is refused.
    auto onHalf = [](float v) { return std::fabs(v * 2 - std::round(v * 2)) < 1e-6f; };
    if (!onHalf(centre.x) || !onHalf(centre.y) || !onHalf(centre.z))
      at.Error("centre", "each coordinate must be a whole or half unit (like 1 or -2.5)");
    else
      out_.figureCentre = centre;
  }

  // The section's presence alone turns the prompt on: an empty object gives the number 1. Without
  // the section, or with a number that cannot be read, the value stays unset and no prompt is
  // built.
  void ParseRateApp(const json& root, ErrorSink& sink) {
    const json* rate = Member(root, "rateApp");
    if (!rate) return;
    ErrorSink at = sink.At("rateApp");
    if (!RequireObject(rate, at)) return;
    CheckKeys(*rate, {"showNumber"}, at);
    int number = 1;
    if (rate->contains("showNumber") && !ReadInt(*rate, "showNumber", number, at)) return;
    out_.rateAppShowNumber = number;
  }

  // A tile's feature type: "NONE" when it names none; null when it names no registered one.
  const FeatureRegistration* ReadFeatureType(const json& tile, ErrorSink& at) {
    std::string name = "NONE";
    if (tile.contains("featureType") && !ReadString(tile, "featureType", name, at)) return nullptr;
    // "NONE" is looked up like any other name, so the catalogue must have it registered for plain
    // tiles to parse.
    const FeatureRegistration* feature = catalogue_.FindFeature(name);
    if (!feature)
      at.Error("featureType", "unknown value \"" + name + "\" (expected one of " +
                                  catalogue_.FeatureNames() + ")");
    return feature;
  }

  std::string file_;
  LevelData& out_;
  // Used to check feature and mechanism names and to run their validators while parsing.
  const Catalogue& catalogue_;
  std::vector<LevelError> errors_;
  // Set by OverLimit, read by Run between sections.
  bool tooLarge_ = false;
};

std::string DisplayName(const std::filesystem::path& file) {
  // Files in the levels folder are named "levels/<name>.json"; others by their path.
  std::error_code ec;
  // The overload with an error code does not throw when a path cannot be resolved; the function
  // then falls back to the path as given. A result that begins with ".." lies outside the levels
  // folder.
  auto rel = std::filesystem::relative(file, LevelsFolder(), ec);
  if (!ec && !rel.empty() && rel.native().rfind("..", 0) != 0) return "levels/" + rel.string();
  return file.string();
}

}  // namespace

LoadResult ParseLevelText(const std::string& text, const std::string& fileLabel, LevelData& out,
                          const Catalogue& catalogue) {
  Parser parser(fileLabel, out, catalogue);
  LoadResult r = parser.Run(text);
  // An empty "name" counts as none. The label's stem stands in: "levels/first.json" gives "first".
  // After a failure the name is left as it was read.
  if (r.ok() && out.name.empty()) {
    std::filesystem::path p(fileLabel);
    out.name = p.stem().string();
  }
  return r;
}

LoadResult ParseLevelFile(const std::filesystem::path& file, LevelData& out,
                          const Catalogue& catalogue) {
  const std::string label = DisplayName(file);
  // Levels are a few kilobytes; anything this big is not a level.
  constexpr size_t kMaxFileSize = 4 << 20;
  std::string text;
  // The size limit goes to the reader, so a file over it comes back as a status and its text is
  // never parsed.
  const engine::DataFileStatus status = engine::ReadDataFile(file, kMaxFileSize, text);
  if (status != engine::DataFileStatus::OK) {
    LoadResult r;
    // The path inside the JSON is empty because the error concerns the file as a whole.
    r.errors.push_back({label, "",
                        status == engine::DataFileStatus::TOO_LARGE
                            ? "file too large for a level (at most 4 MiB)"
                            : engine::DescribeDataFileStatus(status)});
    return r;
  }
  LoadResult r = ParseLevelText(text, label, out, catalogue);
  if (r.ok() && out.name.empty()) out.name = file.stem().string();
  return r;
}

// Loads from the levels folder. No file is touched when the name is invalid, and the name itself
// then serves as the file label of the error.
LoadResult ParseLevelByName(const std::string& name, LevelData& out) {
  auto path = LevelFilePath(name);
  if (!path) {
    LoadResult r;
    r.errors.push_back(
        {name, "", "invalid level name (letters, digits, '_' and '-' only; no paths)"});
    return r;
  }
  LoadResult r = ParseLevelFile(*path, out);
  // Replaces the name written in the file, so a level opened by name carries the name it was asked
  // for.
  if (r.ok()) out.name = name;
  return r;
}

// ---------------------------------------------------------------------------------------------
// Building

namespace {

// The position is in the parent's frame and is set once the parent is known. Callers that place an
// object in the world set it again afterwards.
engine::GameObject* Child(const std::string& name, engine::Transform* parent,
                          engine::Vector3 localPosition = {}) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform().SetLocalPosition(localPosition);
  return go;
}

// Size and centre are in the object's own frame. An object gets one tag, so each collider here
// sits on an object of its own.
engine::BoxCollider* AddBox(engine::GameObject* go, const char* tag, engine::Vector3 size,
                            engine::Vector3 center = {}) {
  go->SetTag(tag);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->center = center;
  return box;
}

// Builds one level, in two calls: Build, then BuildIntro once the objects are awake. It holds
// references to the level and to the caller's error list, so both must outlive it. Board indices
// in groups and tiles are used unchecked, which makes a LevelData that parsed without errors a
// precondition.
class Builder {
 public:
  Builder(const LevelData& level, std::vector<LevelError>& errors)
      : level_(level),
        catalogue_(level.catalogue ? *level.catalogue : ShippedCatalogue()),
        errors_(errors) {}

  // The order carries the dependencies: the figure is the parent of the boards, the boards hold
  // the containers that groups go into, and mechanisms may look up places, tiles and groups
  // through the context.
  void Build() {
    BuildManager();
    BuildQuality();
    BuildCamera();
    BuildFigure();
    context_.level = &level_;
    // Covers all boards before the first is built, because the plates of one board depend on
    // places of boards that come later.
    IndexPlaceFacings();
    for (size_t i = 0; i < level_.boards.size(); ++i)
      BuildBoard(level_.boards[i], static_cast<int>(i));
    for (const auto& group : level_.groups) BuildGroup(group);
    Root("TouchManager")->AddComponent<game::TouchManager>();
    for (const auto& m : level_.mechanisms) {
      // Looked up again by name, since the level stores the type and its settings but not the
      // registration. An error added here makes BuildLevel discard the whole level.
      const MechanismRegistration* mechanism = catalogue_.FindMechanism(m.type);
      ErrorSink sink(level_.file, m.jsonPath, &errors_);
      if (!mechanism) {
        sink.Error("type", "no builder for mechanism type \"" + m.type + "\"");
        continue;
      }
      mechanism->build(context_, m.settings, sink);
    }
    // Last, when the boards are in place. Root objects asked for through the callback are recorded
    // in roots_ like the others, so a failed build removes them too.
    if (camera_)
      BuildLooks(level_, context_, *camera_, [this](const std::string& n) { return Root(n); });
  }

  // What BuildLevel destroys when the build fails; children go with their roots.
  const std::vector<engine::GameObject*>& roots() const { return roots_; }

  // Once the level is awake, so that every part of it wakes where it belongs: the objects that
  // fly in, the conductor of the intro and the finish, the progress display and the level's
  // rate prompt.
  void BuildIntro() {
    const IntroData& intro = level_.intro;
    std::vector<engine::GameObject*> flying;
    switch (intro.fly) {
      // A group without tiles is not built and has no object, hence the test.
      case IntroData::Fly::GROUPS:
        for (const auto& g : level_.groups)
          if (engine::GameObject* go = context_.Group(g.name)) flying.push_back(go);
        break;
      case IntroData::Fly::BOARDS:
        flying = context_.boards;
        break;
      case IntroData::Fly::NAMED:
        for (const auto& name : intro.names) {
          // Groups first, then boards. The parser refuses a listed name that fits both, so the
          // order does not decide anything for a parsed level.
          engine::GameObject* go = context_.Group(name);
          if (!go) go = context_.Board(name);
          if (go) flying.push_back(go);
        }
        break;
      case IntroData::Fly::NONE:
        break;
    }
    for (engine::GameObject* go : flying)
      go->AddComponent<game::ObjectAnimator>()->fromUp = intro.fromUp;
    Root("LevelAnimationManager")->AddComponent<game::LevelAnimationManager>();
    Root("LevelProgress")->AddComponent<game::LevelProgressAnimator>();
    if (level_.rateAppShowNumber)
      Root("RateApp")->AddComponent<game::RateAppScript>()->showNumber = *level_.rateAppShowNumber;
  }

 private:
  // Parentless objects are made through here, so that roots_ lists them and a failed build can
  // take them away again.
  engine::GameObject* Root(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    roots_.push_back(go);
    return go;
  }

  void BuildManager() {
    auto* gm = Root("GameManager")->AddComponent<game::GameManagerScript>();
    const LevelFlags& f = level_.flags;
    gm->is3D = f.is3D;
    gm->randomizeNumbers = f.randomizeNumbers;
    gm->tileToDeleteCount = f.tileToDeleteCount;
    gm->isConstantMoveDetection = f.isConstantMoveDetection;
    gm->forceMultiPlaneRotatorConnections = f.forceMultiPlaneRotatorConnections;
    gm->isJoinersLevel = f.isJoinersLevel;
    gm->isIconScene = f.isIconScene;
    gm->FORCE_NO_LEVEL_OUT_ANIMATION = f.FORCE_NO_LEVEL_OUT_ANIMATION;
    gm->removeMPTonLOW_END = f.removeMPTonLOW_END;
    gm->overrideLevelInAnimation = f.overrideLevelInAnimation;
    gm->TRANSPARENT_MPT_BRIGHTER = f.TRANSPARENT_MPT_BRIGHTER;
    // An ice place flags the level when it wakes, which is before the tiles of its own board
    // but after those of earlier boards; the flag is the file's, so every outline sees it.
    for (const auto& b : level_.boards)
      for (const auto& p : b.places)
        if (p.moveTileBehaviourType == EMoveTileBehaviourType::ICE) gm->isIceLevel = true;
  }

  // First of the level's looks: the fog and the shadows ask it about the device as they wake.
  void BuildQuality() {
    engine::GameObject* go = Root("QualityManager");
    go->AddComponent<game::QualityManager>();
    go->AddComponent<game::FrameRate>();
  }

  void BuildCamera() {
    engine::GameObject* go = Root("Main Camera");
    // Kept for BuildLooks at the end of Build.
    camera_ = go;
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    go->transform().SetRotation(engine::Quaternion::Euler(level_.camera.rotation));
    // Its size and place once the boards are built (BuildLooks).
  }

  // The parent of every board: it turns and flies the whole figure out at the finish, about
  // the level's centre (the file's, else the centre of all places to the nearest half unit).
  // A centre on half units keeps every cell's coordinates exact below it.
  void BuildFigure() {
    figure_ = Root("Figure");
    figure_->AddComponent<game::FigureAnimator>();
    engine::Vector3 centre = CentreOfPlaces();
    // Rounds to the nearest half: 1.3 doubles to 2.6, rounds to 3 and gives 1.5.
    auto half = [](float v) { return std::round(v * 2) / 2; };
    centre = {half(centre.x), half(centre.y), half(centre.z)};
    if (level_.figureCentre) centre = *level_.figureCentre;
    // Set before any board is attached. The boards then get world positions, so this choice moves
    // the pivot of the figure and not the cells.
    figure_->transform().SetPosition(centre);
  }

  // The mean over places and not over boards, so a large board pulls the centre towards itself.
  // Four places at x 0 to 3 give 1.5.
  engine::Vector3 CentreOfPlaces() const {
    engine::Vector3 sum;
    int n = 0;
    for (const auto& b : level_.boards)
      for (const auto& p : b.places) {
        sum += b.CellWorld(p.col, p.row);
        ++n;
      }
    // A level without places has its centre at the origin; the test avoids a division by zero.
    return n > 0 ? sum / static_cast<float>(n) : engine::Vector3{};
  }

  void BuildBoard(const BoardData& board, int index) {
    engine::GameObject* plane = Child(board.name, &figure_->transform());
    // Added in file order, as is the tiles container below, so a board's index in the level is
    // also its index in both lists.
    context_.boards.push_back(plane);
    // World position and rotation, set after attaching, so they cancel the figure's offset and the
    // board lands where CellWorld expects it.
    plane->transform().SetPosition(board.position);
    plane->transform().SetRotation(engine::Quaternion::Euler(board.rotation));
    plane->AddComponent<game::PlaneAreaScript>();
    // Places before "Tiles": objects wake in hierarchy order, and an ice place must flag the
    // level before the tile outlines look for the flag to lay their ice trails.
    engine::Transform* places = &Child("MovePlaces", &plane->transform())->transform();
    tilesContainers_.push_back(&Child("Tiles", &plane->transform())->transform());
    for (const auto& p : board.places) {
      // The same mapping as CellWorld, in the board's frame and with a cell of 1. Tiles are placed
      // through CellWorld, so a change to one must be made in the other or tiles stand beside
      // their places.
      engine::GameObject* go =
          Child("Place_" + std::to_string(p.col) + "_" + std::to_string(p.row), places,
                {static_cast<float>(p.col), -static_cast<float>(p.row), 0});
      auto* mpt = go->AddComponent<game::MovePlaceTile>();
      context_.places[{index, p.col, p.row}] = go;
      engine::GameObject* col = Child("Collider", &go->transform());
      AddBox(col, game::LayersAndTags::Tag::MOVE_PLACE_COLLIDER, geometry::kPlaceColliderSize,
             geometry::kPlaceColliderCenter);
      col->AddComponent<game::MovePlaceCollider>();
      engine::GameObject* mesh = Child("Mesh", &go->transform(), geometry::kPlaceMeshOffset);
      mesh->transform().SetLocalEulerAngles(kModelEuler);  // models are authored y-up
      mesh->AddComponent<game::MovePlaceTileMesh>();
      mesh->AddComponent<engine::MeshRenderer>();
      // The mark shown while a pressed group can reach the place, on the plate's top.
      engine::GameObject* mark = Child("Highlight", &go->transform(), geometry::kPlaceMeshOffset);
      mark->transform().SetLocalEulerAngles(kModelEuler);
      mark->AddComponent<game::MovePlaceTileHighlight>();
      auto* markRenderer = mark->AddComponent<engine::MeshRenderer>();
      markRenderer->sharedMaterials.push_back(
          engine::Resources::LoadMaterial("Materials/MovePlaceTargetMat"));
      // Hidden until it is needed.
      markRenderer->SetEnabled(false);
      // Plate and mark are passed together, so that the mark keeps the plate's outline where it is
      // shortened.
      EndPlateAtEdges(board, p, {&mesh->transform(), &mark->transform()});
      // The editor's operations, so a place from a file is the same as one made by hand.
      mpt->SetMoveTileTypeAndActivate(p.moveTileType);
      mpt->SetMoveTileBehaviourTypeAndActivate(p.moveTileBehaviourType);
    }
    BuildBlockers(board, plane->transform());
  }

  // Where every place stands in the world and which way its board faces, to find the faces
  // that meet at an edge.
  static std::tuple<long, long, long> WorldKey(engine::Vector3 p) {
    // Coordinates in hundredths, rounded: a position that rotation has left at 0.9999999 and an
    // exact 1 both give 100 and meet in the map. Cells and edges lie on half units, far enough
    // apart not to share a key.
    return {std::lround(p.x * 100), std::lround(p.y * 100), std::lround(p.z * 100)};
  }
  void IndexPlaceFacings() {
    for (const auto& b : level_.boards) {
      const engine::Vector3 forward =
          engine::Quaternion::Euler(b.rotation) * engine::Vector3::forward();
      // If places of two boards share a world point, the later board's facing remains.
      for (const auto& p : b.places) placeFacings_[WorldKey(b.CellWorld(p.col, p.row))] = forward;
    }
  }

  // A plate by an edge where another face of the block meets this one ends on the inner
  // block's edge, where the other face's plates end too; left whole, each would cut through
  // the other face's cell by the edge. The target mark on the plate follows it.
  void EndPlateAtEdges(const BoardData& board, const PlaceData& p,
                       std::initializer_list<engine::Transform*> onPlate) {
    // For each of the four sides it looks for a place of another face round the edge. On an
    // unturned board facing +z, the cell at the origin looks on its right at (0.5, 0, 0.5): half a
    // cell out and half a cell into the block.
    const engine::Quaternion rotation = engine::Quaternion::Euler(board.rotation);
    const engine::Vector3 forward = rotation * engine::Vector3::forward();
    const engine::Vector3 at = board.CellWorld(p.col, p.row);
    const float cut = geometry::kPlaceMeshOffset.z;
    engine::Vector3 scale{1, 1, 1};
    engine::Vector3 shift;
    for (const engine::Vector3 side : {engine::Vector3::right(), engine::Vector3::left(),
                                       engine::Vector3::up(), engine::Vector3::down()}) {
      const engine::Vector3 out = rotation * side;
      const auto across = placeFacings_.find(WorldKey(at + (out + forward) * geometry::kFaceOut));
      // Facing runs into the block, so a face across the edge must face against `out`, where the
      // dot product is -1. Places at that point that face another way do not shorten the plate.
      if (across == placeFacings_.end() || engine::Vector3::Dot(across->second, out) > -0.9f)
        continue;
      // Models are authored y-up: the place's local y is the model's z.
      (side.x != 0 ? scale.x : scale.z) = 1 - cut / geometry::kCell;
      shift -= side * (cut / 2);
    }
    for (engine::Transform* t : onPlate) {
      t->SetLocalScale(scale);
      // Added to the position the plate already has, which keeps its offset behind the tile.
      t->SetLocalPosition(t->localPosition() + shift);
    }
  }

  // Solid blockers stand on their places like tiles and stop the tiles of their board. The
  // free-space test takes the facing from the collider's parent: the container faces as the
  // board does.
  void BuildBlockers(const BoardData& board, engine::Transform& plane) {
    engine::Transform* blockers = nullptr;
    for (const auto& p : board.places) {
      if (!p.blocker) continue;
      // Made at the first blocker, so a board without any has no empty container.
      if (!blockers) blockers = &Child("Blockers", &plane)->transform();
      engine::GameObject* go =
          Child("Blocker_" + std::to_string(p.col) + "_" + std::to_string(p.row), blockers,
                {static_cast<float>(p.col), -static_cast<float>(p.row), 0});
      AddBox(go, game::LayersAndTags::Tag::COLLISION_COLLIDER, geometry::kBlockerColliderSize);
      engine::GameObject* mesh = Child("Mesh", &go->transform());
      mesh->transform().SetLocalEulerAngles(kModelEuler);  // models are authored y-up
      auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
      renderer->mesh = engine::Resources::LoadMesh("Models/domino_bg");
      renderer->sharedMaterials.push_back(engine::Resources::LoadMaterial("Materials/WallMat"));
    }
  }

  void BuildGroup(const GroupData& group) {
    // Leaves no object and no entry in the context, so a lookup of such a group by name gives
    // null.
    if (group.tiles.empty()) return;
    const TileData& first = group.tiles.front();
    const BoardData& firstBoard = level_.boards[static_cast<size_t>(first.board)];
    // The first tile decides the parent, the position and the rotation of the group, even if other
    // tiles stand on other boards.
    engine::GameObject* go = Child(group.name, tilesContainers_[static_cast<size_t>(first.board)]);
    go->transform().SetPosition(firstBoard.CellWorld(first.col, first.row));
    go->transform().SetRotation(engine::Quaternion::Euler(firstBoard.rotation));
    go->AddComponent<game::TileGroupScript>();
    context_.groups[group.name] = go;
    for (const auto& tile : group.tiles) BuildTile(tile, &go->transform());
    BuildSeparators(*go);
  }

  void BuildTile(const TileData& t, engine::Transform* group) {
    const BoardData& board = level_.boards[static_cast<size_t>(t.board)];
    engine::GameObject* go =
        Child("Tile_" + std::to_string(t.col) + "_" + std::to_string(t.row), group);
    // A world position, since the group's origin is its first tile's cell and not the board's.
    go->transform().SetPosition(board.CellWorld(t.col, t.row));
    // The turn is applied first, about the board's own z, then the board's rotation. Swapped, the
    // turn would go about the world's z and tip tiles on side faces out of their plane.
    go->transform().SetRotation(engine::Quaternion::Euler(board.rotation) *
                                engine::Quaternion::Euler(0, 0, t.turn));
    auto* tile = go->AddComponent<game::TileScript>();
    // Recorded before the feature is built, under the cell from the file.
    context_.tiles[{t.board, t.col, t.row}] = go;
    tile->isTrailing = t.isTrailing;
    tile->SetFeatureType(t.featureType);
    engine::Transform* tr = &go->transform();

    engine::GameObject* touch = Child("TouchCollider", tr);
    AddBox(touch, game::LayersAndTags::Tag::TOUCH_COLLIDER, geometry::kTouchColliderSize,
           geometry::kTouchColliderCenter);
    auto* ttc = touch->AddComponent<game::TileTouchCollider>();

    engine::GameObject* real = Child("RealTouchCollider", tr);
    AddBox(real, game::LayersAndTags::Tag::REAL_TOUCH_COLLIDER, geometry::kRealTouchColliderSize,
           geometry::kRealTouchColliderCenter);
    real->AddComponent<game::RealTouchCollider>();

    // Looks: the outline and the editor helper two levels below the tile.
    engine::GameObject* visual = Child("Visual", tr);
    engine::GameObject* outline = Child("Outline", &visual->transform());
    outline->transform().SetLocalEulerAngles(kModelEuler);  // models are authored y-up
    outline->AddComponent<engine::MeshRenderer>();
    outline->AddComponent<game::TileOutlineScript>();
    engine::GameObject* bg = Child("Background", &visual->transform());
    bg->AddComponent<engine::MeshRenderer>();
    bg->AddComponent<game::TileBGScript>();
    Child("MovingType", &visual->transform())->AddComponent<game::TileMovingTypeScript>();

    engine::GameObject* highlight = Child("Highlight", tr);
    highlight->AddComponent<engine::SpriteRenderer>();
    highlight->AddComponent<game::HighlightSpriteScript>();

    engine::GameObject* holder = Child("Feature", tr);
    holder->AddComponent<game::FeatureContainer>();

    // The editor's operations: the shape first, then the mobility, whose rotable looks put
    // the round body over the shape's mesh.
    tile->UpdateTileTypeInEditor(t.tileType);
    tile->SetMovingTypeAndActivate(t.tileMovingType);
    if (auto* mts = go->GetComponentInChildren<game::TileMovingTypeScript>(true))
      mts->tileMovingType = t.tileMovingType;
    // Written after the mobility, so a value from the file is the last one set; without one the
    // collider keeps what it has.
    if (t.isUnmovable) ttc->isUnmovable = *t.isUnmovable;
    ttc->isJoiner = t.isJoiner;

    const FeatureRegistration* feature = catalogue_.FindFeature(t.featureType);
    ErrorSink sink(level_.file, t.jsonPath + "/feature", &errors_);
    if (!feature) {
      sink.Error("no builder for feature type " + std::to_string(static_cast<int>(t.featureType)));
      // The half-built tile may stay as it is: the error makes BuildLevel destroy the whole level.
      return;
    }
    // Hands the feature's touch rules to the collider, for example a rotator's click handler and
    // its wish to keep groups linked on release.
    ttc->featureTouch = feature->touch;
    feature->build(*go, *holder, t.feature, sink);
  }

  const LevelData& level_;
  const Catalogue& catalogue_;
  std::vector<LevelError>& errors_;
  LevelBuildContext context_;
  // Parentless objects in the order they were made.
  std::vector<engine::GameObject*> roots_;
  engine::GameObject* figure_ = nullptr;
  engine::GameObject* camera_ = nullptr;
  // The "Tiles" object of each board, by board index; BuildGroup picks the parent of a group here.
  std::vector<engine::Transform*> tilesContainers_;
  // From the rounded world point of a place to the forward of its board; filled once, before the
  // boards are built.
  std::map<std::tuple<long, long, long>, engine::Vector3> placeFacings_;
};

}  // namespace

// Null when the name is unknown or the board has not been built yet.
engine::GameObject* LevelBuildContext::Board(const std::string& name) const {
  const int i = BoardIndex(name);
  return i < 0 ? nullptr : boards[static_cast<size_t>(i)];
}

int LevelBuildContext::BoardIndex(const std::string& name) const {
  if (!level) return -1;
  const int i = level->BoardIndex(name);
  // The level may list boards that have no object yet, so an index counts only once `boards`
  // reaches it.
  return i >= 0 && i < static_cast<int>(boards.size()) ? i : -1;
}

engine::GameObject* LevelBuildContext::Place(int board, int col, int row) const {
  auto it = places.find({board, col, row});
  return it == places.end() ? nullptr : it->second;
}

// Finds a tile by the cell it was built on. The map is filled during the build, and nothing here
// updates it when a tile moves.
engine::GameObject* LevelBuildContext::Tile(int board, int col, int row) const {
  auto it = tiles.find({board, col, row});
  return it == tiles.end() ? nullptr : it->second;
}

engine::GameObject* LevelBuildContext::Group(const std::string& name) const {
  auto it = groups.find(name);
  return it == groups.end() ? nullptr : it->second;
}

LoadResult BuildLevel(const LevelData& level, engine::Scene& scene) {
  LoadResult result;
  // Root objects are created without naming a scene, so the target is made active first. It stays
  // active even when the build fails.
  engine::SceneManager::SetActiveScene(&scene);
  Builder builder(level, result.errors);
  {
    // Objects wake when this scope closes. The clean-up below therefore has to stay inside it.
    engine::BuildScope scope;
    builder.Build();
    if (!result.ok()) {
      // Nothing of a level that failed stays behind, and none of it wakes up.
      for (engine::GameObject* go : builder.roots()) engine::DestroyImmediate(go);
    }
  }
  if (result.ok()) {
    // A second scope, opened after the first has closed, so the intro objects find a level that is
    // already awake.
    engine::BuildScope scope;
    builder.BuildIntro();
  }
  return result;
}

LoadResult LoadLevelText(const std::string& text, const std::string& fileLabel,
                         engine::Scene& scene, const Catalogue& catalogue) {
  // Lives only until this function returns. Feature and mechanism builders must copy what they
  // need from the settings and must not keep pointers into the level.
  LevelData level;
  LoadResult r = ParseLevelText(text, fileLabel, level, catalogue);
  // Returns before BuildLevel, so a level that does not parse leaves the scene and the choice of
  // active scene untouched.
  if (!r.ok()) return r;
  return BuildLevel(level, scene);
}

LoadResult LoadLevelFile(const std::filesystem::path& file, engine::Scene& scene,
                         const Catalogue& catalogue) {
  LevelData level;
  LoadResult r = ParseLevelFile(file, level, catalogue);
  if (!r.ok()) return r;
  return BuildLevel(level, scene);
}

LoadResult LoadLevelByName(const std::string& name, engine::Scene& scene) {
  LevelData level;
  // The name is checked as part of parsing, so an invalid one comes back as an ordinary error in
  // the result.
  LoadResult r = ParseLevelByName(name, level);
  if (!r.ok()) return r;
  return BuildLevel(level, scene);
}

}  // namespace content
