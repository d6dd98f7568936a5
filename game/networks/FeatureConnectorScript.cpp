/*
 * Gathers the tile's line segments once at creation, then has each one walked into a cascade line
 * that goes to the level manager. ResetState opens the feature and its groups for a new check;
 * without it a second CheckConnections returns at once. On a move, the symbols at the segments'
 * ends are released first and the ends reset after, because the release reads their links.
 */
#include "game/networks/FeatureConnectorScript.h"

#include <memory>

#include "game/core/GameManagerScript.h"
#include "game/core/MathHelper.h"
#include "game/networks/ConnectorCascadeLine.h"
#include "game/networks/ConnectorGroupScript.h"
#include "game/networks/ConnectorNodeScript.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/tiles/TileScript.h"

namespace game {

using engine::Vector3;

void FeatureConnectorScript::Awake() {
  connectorGroups.clear();
  for (ConnectorGroupScript* group : GetComponentsInChildren<ConnectorGroupScript>())
    connectorGroups.emplace_back(group);
}

void FeatureConnectorScript::ResetState() {
  wasChecked = false;
  for (const auto& group : connectorGroups)
    if (group) group->ResetNodes();
}

void FeatureConnectorScript::CheckConnections(bool& connected) {
  (void)connected;
  if (wasChecked) return;
  wasChecked = true;
  GameManagerScript* manager = GameManagerScript::Get();
  for (const auto& group : connectorGroups) {
    if (!group) continue;
    auto line = std::make_shared<ConnectorCascadeLine>();
    if (!group->wasChecked) {
      line->AddConnectorGroup(group.get());
      std::vector<engine::Ref<ConnectorNodeScript>> terminatorNodesWithSymbol;
      std::vector<engine::Ref<ConnectorMesh>> connectorMeshes;
      group->CreateCascadeLine(terminatorNodesWithSymbol, connectorMeshes, *line);
    }
    if (!manager || !manager->AddConnectorCascadeLine(line)) line->HighlightOff();
  }
}

void FeatureConnectorScript::BreakConnectionsOnMove(bool includeWallsCheck) {
  (void)includeWallsCheck;
  const Vector3 position = transform().position();
  for (const auto& group : connectorGroups) {
    if (!group) continue;
    for (const auto& node : group->GetConnectedTileNodes()) {
      FeatureSymbolScript* touched = node ? node->connectedSymbol.get() : nullptr;
      TileScript* symbolTile = touched ? touched->TileParent.get() : nullptr;
      // Looked up through the touched symbol's tile, so a symbol without a tile is passed over.
      FeatureSymbolScript* symbol =
          symbolTile ? symbolTile->GetComponentInChildren<FeatureSymbolScript>() : nullptr;
      if (!symbol) continue;
      // Zero stands for a symbol tile with the same facing, compared after rounding; otherwise the
      // connector's own forward is passed, since the two lie on different faces.
      const Vector3 forward = transform().forward();
      const Vector3 firstPerpendicular =
          MathHelper::CompareVectorsRoundTo(forward, symbolTile->transform().forward(), 1)
              ? Vector3::zero()
              : forward;
      // Seen from the symbol: the way to this connector.
      const engine::Vector3Int toConnector =
          MathHelper::ToGridPosition((position - node->transform().position()).normalized());
      // With the connector at the origin and the node at (0.5, 0, 0), toConnector is (-1, 0, 0).
      symbol->BreakConnectorConnectionOnMove(
          FeatureSymbolScript::CalculatePerpendicularDirectionVector(toConnector,
                                                                     firstPerpendicular)
              .ToVector3());
    }
    group->ResetNodes();
  }
}

}  // namespace game
