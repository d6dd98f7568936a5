// Mechanism types of the level files: the objects that are neither boards nor tiles (pivot
// areas, multi-plane rotators, plane rails, rotation indicators on places, ...).
//
// A level file lists them in "mechanisms": [{"type": "PIVOT_AREA", ...its settings}]. Each
// type is one MechanismRegistration in the catalogue (content/Catalogue.h). As with features,
// `validate` runs before anything is built and gets the parsed level; `build` runs after every
// board, place, group and tile exists (inside the level's build scope: no Awake has run yet)
// and may reach them through the context. Errors go to the sink, whose path is the
// mechanism's entry ("/mechanisms/0"); report at a key below it.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "content/FeatureBuilders.h"
#include "engine/SceneGraph.h"

namespace content {

struct LevelData;

// What a mechanism builder can reach of the level being built.
struct LevelBuildContext {
  const LevelData* level = nullptr;
  // The plane objects, by board index.
  std::vector<engine::GameObject*> boards;
  // Null when there is no such board, place or tile.
  engine::GameObject* Board(const std::string& name) const;
  int BoardIndex(const std::string& name) const;  // -1 when unknown
  engine::GameObject* Place(int board, int col, int row) const;
  engine::GameObject* Tile(int board, int col, int row) const;
  engine::GameObject* Group(const std::string& name) const;

  // Filled by the loader: (board, column, row) -> object, group name -> object.
  std::map<std::tuple<int, int, int>, engine::GameObject*> places;
  std::map<std::tuple<int, int, int>, engine::GameObject*> tiles;
  std::map<std::string, engine::GameObject*> groups;
  // Filled by the mechanism builders: what they made by name, for the mechanisms after them
  // (a rotator finds its pivot area). What they make hangs below the level's objects (under
  // a board's parent, the figure, or below a board), so that it goes with them.
  std::map<std::string, engine::GameObject*> named;
};

struct MechanismRegistration {
  std::string type;  // "PIVOT_AREA": the entry's "type"
  std::function<void(const nlohmann::json& settings, const LevelData& level, ErrorSink& errors)>
      validate;
  std::function<void(LevelBuildContext& level, const nlohmann::json& settings, ErrorSink& errors)>
      build;
};

}  // namespace content
