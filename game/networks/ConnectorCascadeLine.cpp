#include "game/networks/ConnectorCascadeLine.h"

#include "game/networks/ConnectorGroupScript.h"

namespace game {

void ConnectorCascadeLine::AddConnectorGroup(ConnectorGroupScript* connectorGroupIn) {
  if (!connectorGroupIn || ContainsConnectorGroup(connectorGroupIn)) return;
  ConnectorGroups.emplace_back(connectorGroupIn);
}

bool ConnectorCascadeLine::ContainsConnectorGroup(
    const ConnectorGroupScript* connectorGroupIn) const {
  if (!connectorGroupIn) return false;
  for (const auto& g : ConnectorGroups)
    if (g.get() == connectorGroupIn) return true;
  return false;
}

}  // namespace game
