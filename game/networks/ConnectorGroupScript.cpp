#include "game/networks/ConnectorGroupScript.h"

#include "game/networks/ConnectorNodeScript.h"

namespace game {

bool ConnectorGroupScript::HasAnySymbolAttached() const {
  for (const auto& node : connectorNodes)
    if (node && node->connectedSymbol) return true;
  return false;
}

std::vector<engine::Ref<ConnectorNodeScript>> ConnectorGroupScript::GetConnectedTileNodes() const {
  std::vector<engine::Ref<ConnectorNodeScript>> out;
  for (const auto& node : connectorNodes)
    if (node && node->connectedSymbol) out.push_back(node);
  return out;
}

}  // namespace game
