/*
 * Joins connector groups into one line, judges the symbols at its ends and shows the verdict on
 * meshes, bends and mechanisms. Highlight gathers the end nodes, rails and rotators from the
 * groups, sets IsOK and IsConflict, and makes the end symbols check their connections again.
 * CheckMulitPlaneRotators and CheckMovablePlaneRails work from the lists Highlight leaves behind,
 * so they must come after it; they go by the symbols' own verdicts rather than the line's.
 * HighlightOff returns the look and the mechanisms to rest.
 */
#include "game/networks/ConnectorCascadeLine.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "game/core/MathHelper.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/ConnectorMesh.h"
#include "game/networks/ConnectorNodeScript.h"
#include "game/networks/MovablePlaneRail.h"
#include "game/networks/MultiPlaneRotatorConnector.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/SymbolConnectorScript.h"

namespace game {

using engine::Vector3;
using engine::Vector3Int;

namespace {

constexpr float kArmDistance = 0.5f;

// Compares by identity: two different objects with equal contents count as different.
template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [item](const auto& r) { return r.get() == item; });
}

}  // namespace

// Null and repeated groups are ignored, so each group's nodes and meshes are gathered once per
// pass.
void ConnectorCascadeLine::AddConnectorGroup(ConnectorGroupScript* connectorGroupIn) {
  if (!connectorGroupIn || ContainsConnectorGroup(connectorGroupIn)) return;
  ConnectorGroups.emplace_back(connectorGroupIn);
}

bool ConnectorCascadeLine::ContainsConnectorGroup(
    const ConnectorGroupScript* connectorGroupIn) const {
  return connectorGroupIn && Contains(ConnectorGroups, connectorGroupIn);
}

// The direction from the symbol back to the node, as a grid step. A symbol one cell to the right
// of its node gives (1, 0, 0), negated to (-1, 0, 0), the side of the symbol that the line
// touches. Without a symbol the key is zero.
Vector3Int ConnectorCascadeLine::SymbolFacingKey(const ConnectorNodeScript& terminator) {
  const FeatureSymbolScript* symbol = terminator.connectedSymbol.get();
  if (!symbol) return {};
  const Vector3 toSymbol =
      (symbol->transform().position() - terminator.transform().position()).normalized();
  const Vector3Int key = MathHelper::ToGridPosition(toSymbol);
  return {-key.x, -key.y, -key.z};
}

// Needs the groups to be added beforehand. The mechanism flags and lists are rebuilt from them
// each time, so a rail or rotator no longer in the line drops out.
void ConnectorCascadeLine::Highlight(bool reloadLists) {
  (void)reloadLists;
  isMovablePlaneRailConnected = false;
  isMultiPlaneRotatorConnected = false;
  movablePlaneRails.clear();
  multiPlaneRotatorConnectors.clear();
  terminatorNodesWithSymbol.clear();

  for (const auto& group : ConnectorGroups) {
    if (!group) continue;
    connectorMeshes.insert(connectorMeshes.end(), group->connectorMeshesArray.begin(),
                           group->connectorMeshesArray.end());
    for (const auto& node : group->connectorNodes) {
      if (!node) continue;
      if (node->connectedSymbol && !Contains(terminatorNodesWithSymbol, node.get()))
        terminatorNodesWithSymbol.push_back(node);
      if (MultiPlaneRotatorConnector* rotator = node->GetMultiPlaneRotator()) {
        isMultiPlaneRotatorConnected = true;
        multiPlaneRotatorConnectors.emplace_back(rotator);
      }
      if (MovablePlaneRail* rail = node->GetMovablePlaneRail()) {
        isMovablePlaneRailConnected = true;
        movablePlaneRails.emplace_back(rail);
      }
    }
  }

  bool sameType = true;
  // A symbol that two ends touch is still one symbol: a line looped back to it joins nothing.
  std::vector<const FeatureSymbolScript*> symbols;
  for (const auto& node : terminatorNodesWithSymbol) {
    const FeatureSymbolScript* symbol = node ? node->connectedSymbol.get() : nullptr;
    if (!symbol || std::find(symbols.begin(), symbols.end(), symbol) != symbols.end()) continue;
    // Comparing with the first symbol is enough: if each has its type, they all match. Types 1, 1,
    // 2 make the line a conflict.
    if (!symbols.empty() && symbol->GetSymbolType() != symbols.front()->GetSymbolType())
      sameType = false;
    symbols.push_back(symbol);
  }

  EHighlightState state = EHighlightState::OFF_BUT_CONNECT;
  IsOK = false;
  IsConflict = false;
  // With fewer than two different symbols there is nothing to judge, so the line is neither OK nor
  // in conflict and keeps the plain connected look.
  if (symbols.size() >= 2) {
    IsOK = sameType;
    IsConflict = !sameType;
    state = sameType ? EHighlightState::GOOD : EHighlightState::ERROR;
  }

  // The end symbols search towards the line again: it is registered now, with its state.
  const auto terminators = terminatorNodesWithSymbol;
  // Runs over a copy, because a symbol's check may lead back to this line, and another Highlight
  // would clear the member list in mid-loop.
  for (const auto& node : terminators) {
    FeatureSymbolScript* symbol = node ? node->connectedSymbol.get() : nullptr;
    if (!symbol) continue;
    const Vector3Int key = SymbolFacingKey(*node);
    if (TileCheckedConnectorState* record = symbol->tileCheckedConnectorStateDictionary.Get(key)) {
      // Reopens the symbol's record for this side, so that the check below does not take the side
      // as already done.
      record->wasChecked = false;
    } else {
      engine::Log::Warning("cascade line: " + symbol->gameObject().name() +
                           " has no record facing " + node->gameObject().name());
      symbol->DebugTileCheckedConnectorDictionary(key);
    }
    bool connected = false;
    symbol->CheckConnections(connected);
  }

  for (const auto& group : ConnectorGroups)
    if (group)
      for (const auto& node : group->connectorNodes)
        if (node) node->AnimateLineBend(state);
  for (const auto& mesh : connectorMeshes)
    if (mesh) mesh->AnimateSprites(state);
}

// Takes the meshes from the groups rather than from the gathered list, so it also works for a line
// that was never highlighted.
void ConnectorCascadeLine::HighlightOff() {
  for (const auto& group : ConnectorGroups) {
    if (!group) continue;
    for (const auto& mesh : group->connectorMeshesArray)
      if (mesh) mesh->AnimateSprites(EHighlightState::OFF_BUT_CONNECT);
    for (const auto& node : group->connectorNodes) {
      if (!node) continue;
      // A network joined over an edge reads as one, lit or not.
      node->AnimateLineBend(EHighlightState::OFF_BUT_CONNECT);
      if (MultiPlaneRotatorConnector* rotator = node->GetMultiPlaneRotator())
        rotator->Rotate(false);
      if (MovablePlaneRail* rail = node->GetMovablePlaneRail()) rail->Move(false);
    }
  }
}

// One conflicting symbol decides the outcome at once, even after an OK one. Without a conflict a
// single OK symbol is enough for GOOD, and with neither the line stays plain.
EHighlightState ConnectorCascadeLine::MechanismOutcome(bool conflictIsError) const {
  bool anyOk = false;
  for (const auto& node : terminatorNodesWithSymbol) {
    const FeatureSymbolScript* symbol = node ? node->connectedSymbol.get() : nullptr;
    if (!symbol) continue;
    if (symbol->IsConflict())
      return conflictIsError ? EHighlightState::ERROR : EHighlightState::OFF_BUT_CONNECT;
    if (symbol->IsOk()) anyOk = true;
  }
  return anyOk ? EHighlightState::GOOD : EHighlightState::OFF_BUT_CONNECT;
}

// Also lights the arm of each end symbol that points to the line, found with the same key
// Highlight uses, so line and symbol show one state.
void ConnectorCascadeLine::ShowState(EHighlightState stateIn) {
  for (const auto& mesh : connectorMeshes)
    if (mesh) mesh->AnimateSprites(stateIn);
  for (const auto& group : ConnectorGroups)
    if (group)
      for (const auto& node : group->connectorNodes)
        if (node) node->AnimateLineBend(stateIn);
  for (const auto& node : terminatorNodesWithSymbol) {
    FeatureSymbolScript* symbol = node ? node->connectedSymbol.get() : nullptr;
    if (!symbol) continue;
    if (SymbolConnectorScript* arm =
            symbol->GetSymbolConnectorByDirection(SymbolFacingKey(*node).ToVector3()))
      arm->AnimateConnected(stateIn, kArmDistance, false);
  }
}

// A conflict shows as an error here, and the rotators turn only on GOOD; any other outcome sends
// them Rotate(false).
void ConnectorCascadeLine::CheckMulitPlaneRotators() {
  if (!isMultiPlaneRotatorConnected) return;
  const EHighlightState outcome = MechanismOutcome(true);
  for (const auto& rotator : multiPlaneRotatorConnectors)
    if (rotator) rotator->Rotate(outcome == EHighlightState::GOOD);
  ShowState(outcome);
}

// Differs from the rotators in that a conflict shows as the plain connected state. The rails get
// Move(false) for it, just as they do when no symbol is OK.
void ConnectorCascadeLine::CheckMovablePlaneRails() {
  if (!isMovablePlaneRailConnected) return;
  const EHighlightState outcome = MechanismOutcome(false);
  for (const auto& rail : movablePlaneRails)
    if (rail) rail->Move(outcome == EHighlightState::GOOD);
  ShowState(outcome);
}

}  // namespace game
