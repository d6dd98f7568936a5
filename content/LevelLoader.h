// Level files: reading, validating and expanding them into scenes.
//
// A level is read in two steps. Parse checks the whole file (JSON syntax, every field's
// presence and type, enum names, feature settings through their validators, a tile on a
// place, no two tiles on one cell) and gives a LevelData; nothing is built unless it is
// free of errors. Build expands a LevelData into a scene inside one build scope, so every
// Awake runs after the whole level exists. The format is documented in docs/levels.md.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/Catalogue.h"
#include "content/FeatureBuilders.h"
#include "content/Looks.h"
#include "content/MechanismBuilders.h"
#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace content {

struct CameraData {
  // Half the view height on a 16:9 landscape screen (narrower screens widen it). Unset: the
  // whole board framed with a margin.
  std::optional<float> orthographicSize;
  // Unset: framed on the centre of all places, 50 units back along the view direction.
  std::optional<engine::Vector3> position;
  // Euler degrees; on screen world +x runs right and down, +z right and up, +y up.
  engine::Vector3 rotation{30, -45, 0};
};

// The per-level values of GameManagerScript.
struct LevelFlags {
  bool is3D = false;
  bool randomizeNumbers = false;
  int tileToDeleteCount = 0;
  bool isConstantMoveDetection = true;
  bool forceMultiPlaneRotatorConnections = false;
  bool isJoinersLevel = false;
  bool isIconScene = false;
  bool FORCE_NO_LEVEL_OUT_ANIMATION = false;
  bool removeMPTonLOW_END = false;
  bool overrideLevelInAnimation = false;
  bool TRANSPARENT_MPT_BRIGHTER = false;
};

// How the level arrives: which objects fly in (from ten units along their forward, or from
// the other side with `fromUp`), the point its figure turns around when it leaves, and the
// rate prompt it offers.
struct IntroData {
  enum class Fly { GROUPS, BOARDS, NONE, NAMED };
  Fly fly = Fly::GROUPS;
  std::vector<std::string> names;  // NAMED: boards and groups by name
  bool fromUp = false;
};

struct PlaceData {
  int col = 0, row = 0;
  game::EMoveTileType moveTileType = game::EMoveTileType::ROUNDED_4;
  game::EMoveTileBehaviourType moveTileBehaviourType = game::EMoveTileBehaviourType::NORMAL;
  bool blocker = false;  // a solid blocker ("CollisionCollider") stands on the place
};

// A plane with its grid. Cell (col, row) lies at the plane's local point (col, -row, 0); the
// plane's forward (local +z) is the way its tiles face, into the block, away from the camera.
struct BoardData {
  std::string name;
  engine::Vector3 position;
  engine::Vector3 rotation{90, 0, 0};  // Euler degrees; default: the top face of a block
  std::vector<PlaceData> places;
  std::string jsonPath;  // where the board stands in its file, for messages

  engine::Vector3 CellWorld(int col, int row) const;
  const PlaceData* FindPlace(int col, int row) const;
};

struct TileData {
  int board = 0;  // index into LevelData::boards
  int col = 0, row = 0;
  // Turn about the plane's forward, in degrees (multiples of 90).
  float turn = 0;
  bool isTrailing = true;
  game::ETileMovingType tileMovingType = game::ETileMovingType::MOVABLE;
  game::ETileType tileType = game::ETileType::SINGLE;
  game::EFeatureType featureType = game::EFeatureType::NONE;
  // The touch collider's flags; unset isUnmovable follows the mobility.
  std::optional<bool> isUnmovable;
  bool isJoiner = false;
  nlohmann::json feature = nlohmann::json::object();
  std::string jsonPath;
};

struct GroupData {
  std::string name;
  std::vector<TileData> tiles;
  std::string jsonPath;
};

struct MechanismData {
  std::string type;
  nlohmann::json settings = nlohmann::json::object();  // the entry without its "type"
  std::string jsonPath;
};

struct LevelData {
  std::string file;  // as named in messages
  // What it was read with, and is built with; null: the shipped catalogue.
  const Catalogue* catalogue = nullptr;
  std::string name;
  CameraData camera;
  LooksData looks;
  LevelFlags flags;
  std::vector<BoardData> boards;
  std::vector<GroupData> groups;
  std::vector<MechanismData> mechanisms;
  IntroData intro;
  // The figure's centre; unset: the centre of all places.
  std::optional<engine::Vector3> figureCentre;
  // The rate prompt's number (RateAppScript.showNumber); unset: the level has none.
  std::optional<int> rateAppShowNumber;

  int BoardIndex(const std::string& boardName) const;  // -1 when unknown
};

struct LoadResult {
  std::vector<LevelError> errors;
  bool ok() const { return errors.empty(); }
  explicit operator bool() const { return ok(); }
  // All errors, one a line.
  std::string Message() const;
};

// The levels folder of the current world: the one set below, else the folder the build was
// configured with.
std::filesystem::path LevelsFolder();
// Tests and tools: this world reads its level files from `folder`; empty: the build's folder.
void SetLevelsFolder(std::filesystem::path folder);
// Level names are [A-Za-z0-9_-]+: no separators, no dots, nothing that leaves the folder.
bool IsValidLevelName(std::string_view name);
// The file of a level name ("1x" -> <levels>/1x.json); none for an invalid name.
std::optional<std::filesystem::path> LevelFilePath(std::string_view name);

// Reading and validating; no scene is touched. `out` is complete only when the result is ok.
// Feature and mechanism types are those of `catalogue`, which must outlive `out`.
LoadResult ParseLevelText(const std::string& text, const std::string& fileLabel, LevelData& out,
                          const Catalogue& catalogue = ShippedCatalogue());
LoadResult ParseLevelFile(const std::filesystem::path& file, LevelData& out,
                          const Catalogue& catalogue = ShippedCatalogue());
LoadResult ParseLevelByName(const std::string& name, LevelData& out);

// Builds a parsed level into `scene`, which becomes the active scene. Should a feature
// builder still report an error, everything built is destroyed again.
LoadResult BuildLevel(const LevelData& level, engine::Scene& scene);

// Parse, then build.
LoadResult LoadLevelText(const std::string& text, const std::string& fileLabel,
                         engine::Scene& scene, const Catalogue& catalogue = ShippedCatalogue());
LoadResult LoadLevelFile(const std::filesystem::path& file, engine::Scene& scene,
                         const Catalogue& catalogue = ShippedCatalogue());
LoadResult LoadLevelByName(const std::string& name, engine::Scene& scene);

// The references every part of a level file reads alike. A "cell": [column, row], whole numbers
// from `lowest` to `highest`, required. A "board": a name or an index into `level`'s boards;
// false when it is missing (an error only when required) or names none.
bool ReadCell(const nlohmann::json& obj, int& col, int& row, ErrorSink& at, int lowest,
              int highest);
bool ReadBoardRef(const nlohmann::json& obj, const LevelData& level, int& board, ErrorSink& at,
                  bool required = false);

// Names of the level files' enumerations, shared with the feature builders. Feature types are
// named by their registrations (FeatureTypeName, content/Catalogue.h).
extern const EnumName<game::ETileType> kTileTypeNames[7];
extern const EnumName<game::ETileMovingType> kTileMovingTypeNames[6];
extern const EnumName<game::EMoveTileType> kMoveTileTypeNames[11];
extern const EnumName<game::EMoveTileBehaviourType> kMoveTileBehaviourTypeNames[2];
extern const EnumName<game::ESymbolType> kSymbolTypeNames[10];
extern const EnumName<game::ESymbolJoinerType> kSymbolJoinerTypeNames[8];
extern const EnumName<game::EConnectorMeshType> kConnectorMeshTypeNames[8];
extern const EnumName<game::EDirection> kDirectionNames[8];

}  // namespace content
