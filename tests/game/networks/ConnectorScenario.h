// Connector levels played through the headless harness, with look-ups into their networks.
// Every scenario ends with the board invariant (InputScenarioTest's tear-down).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"
#include "game/core/GameManagerScript.h"
#include "game/networks/ConnectorCascadeLine.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/ConnectorMesh.h"
#include "game/networks/ConnectorNodeScript.h"
#include "game/networks/FeatureConnectorScript.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/SymbolConnectorScript.h"
#include "game/symbols/SymbolNames.h"
#include "tests/TestData.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {

inline nlohmann::json ConnectorLevel(const std::string& name) {
  std::ifstream in(tests::DataPath() + "/levels/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// A group of the level file by name (to change a fixture for one case).
inline nlohmann::json& GroupOf(nlohmann::json& level, const std::string& name) {
  for (auto& g : level["groups"])
    if (g["name"] == name) return g;
  ADD_FAILURE() << "no group " << name;
  static nlohmann::json none;
  return none;
}

inline void RemoveGroup(nlohmann::json& level, const std::string& name) {
  auto& groups = level["groups"];
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i]["name"] == name) groups.erase(i);
}

class ConnectorScenarioTest : public InputScenarioTest {
 protected:
  void LoadFixture(const std::string& name) { LoadText(ConnectorLevel(name).dump()); }

  game::FeatureSymbolScript* SymbolOf(const std::string& group) {
    game::TileScript* t = Tile(group);
    return t ? t->GetComponentInChildren<game::FeatureSymbolScript>() : nullptr;
  }
  game::ConnectorGroupScript* SegmentOf(const std::string& group, int tile = 0) {
    game::TileScript* t = Tile(group, tile);
    return t ? t->GetComponentInChildren<game::ConnectorGroupScript>() : nullptr;
  }
  const std::vector<std::shared_ptr<game::ConnectorCascadeLine>>& Lines() {
    return play->Manager()->connectorCascadeLines;
  }
  game::ConnectorCascadeLine* LineOf(game::ConnectorGroupScript* segment) {
    return play->Manager()->GetConnectorCascadeLineByConnectorGroup(segment).get();
  }
  // A symbol's arm by the side the level file names ("RIGHT").
  static game::SymbolConnectorScript* Arm(game::FeatureSymbolScript* symbol,
                                          const std::string& side) {
    for (const auto& arm : symbol->symbolConnectors)
      if (arm->gameObject().name() == "Arm_" + side) return arm.get();
    return nullptr;
  }
  // The arm of a symbol at the end of a line, on the side that faces the line.
  static game::SymbolConnectorScript* ArmTowards(game::FeatureSymbolScript* symbol,
                                                 engine::Vector3 worldDirection) {
    return symbol->GetSymbolConnectorByDirection(worldDirection);
  }
  static engine::Material* StateMaterial(game::EHighlightState state) {
    return engine::Resources::LoadMaterial("Materials/SymbolConnectorMat" +
                                           game::SymbolNames::HighlightStateName(state));
  }
  static engine::Material* Drawn(game::ConnectorGroupScript* segment) {
    game::ConnectorMesh* mesh = segment->connectorMeshesArray.at(0).get();
    return mesh->meshRenderer->drawnMaterial(0);
  }
  // Drags a one-tile group onto the next cell of its board and lets the move finish (the
  // pointer goes on past the cell, as a player's does).
  void DragToCell(const std::string& group, const std::string& board, int col, int row) {
    game::TileScript* t = Tile(group);
    ASSERT_TRUE(t);
    game::MovePlaceTile* place = Place(board, col, row);
    ASSERT_TRUE(place);
    play->DragTile(t, (place->transform().position() - t->transform().position()) * 1.4f, 20);
    play->StepSeconds(0.8f);
    ExpectAt(t->transform().position(), place->transform().position(), group);
  }
};

}  // namespace tilefold_test
