// One joined connector network of the current check: every group its linked ends reach. The
// symbols at its open ends decide its state (two or more of one shape: good; shapes that
// differ: error; fewer than two: unlit), which it passes on to those symbols (their arms
// towards the line show it, and the line counts as their partner) and to the multi-plane
// rotators and plane rails its ends touch (powered while its symbols are satisfied).
// Rebuilt by every check; the level manager's list owns the registered ones.
//
//   auto line = std::make_shared<ConnectorCascadeLine>();
//   line->AddConnectorGroup(group);
//   group->CreateCascadeLine(nodes, meshes, *line);   // walks the network
//   if (manager->AddConnectorCascadeLine(line)) line->Highlight(false); else line->HighlightOff();
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class ConnectorGroupScript;
class ConnectorMesh;
class MultiPlaneRotatorConnector;
class MovablePlaneRail;
class ConnectorNodeScript;

class ConnectorCascadeLine {
 public:
  // In the order they were reached, no repeats.
  std::vector<engine::Ref<ConnectorGroupScript>> ConnectorGroups;
  std::vector<engine::Ref<ConnectorMesh>> connectorMeshes;
  bool IsOK = false;
  bool IsConflict = false;
  // A mechanism touched by two ends is listed twice.
  std::vector<engine::Ref<MultiPlaneRotatorConnector>> multiPlaneRotatorConnectors;
  std::vector<engine::Ref<MovablePlaneRail>> movablePlaneRails;
  // Ends with a symbol, no repeats, in group and node order.
  std::vector<engine::Ref<ConnectorNodeScript>> terminatorNodesWithSymbol;
  bool isMovablePlaneRailConnected = false;
  bool isMultiPlaneRotatorConnected = false;

  void AddConnectorGroup(ConnectorGroupScript* connectorGroupIn);
  bool ContainsConnectorGroup(const ConnectorGroupScript* connectorGroupIn) const;

  // Evaluates the line from the symbols at its ends, lets those symbols search towards it
  // again and shows the state. `reloadLists` has no effect.
  void Highlight(bool reloadLists);
  // A line the manager did not register: unlit, and its mechanisms unpowered.
  void HighlightOff();
  // Power the rotators and rails the ends touch from the end symbols' final states; their
  // display replaces the one Highlight chose.
  void CheckMulitPlaneRotators();
  void CheckMovablePlaneRails();
  void DebugLine() const {}

  // The direction in which a terminator's symbol looks towards the terminator: the key of its
  // record and arm that face the line.
  static engine::Vector3Int SymbolFacingKey(const ConnectorNodeScript& terminator);

 private:
  EHighlightState MechanismOutcome(bool conflictIsError) const;
  // Meshes, bends and the end symbols' arms towards the line take one state.
  void ShowState(EHighlightState stateIn);
};

}  // namespace game
