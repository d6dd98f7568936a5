/*
 * Keeps at most one record per direction in a list that is searched from the front.
 */
#include "game/symbols/TileCheckedConnectorStateDictionary.h"

namespace game {

bool TileCheckedConnectorStateDictionary::Insert(engine::Vector3Int key,
                                                 const TileCheckedConnectorState& record) {
  // The first record of a direction stays; a second one is refused, not merged.
  if (Find(key)) return false;
  // Each record has its own allocation, so pointers returned by Find stay valid when entries_
  // grows.
  entries_.emplace_back(key, std::make_unique<TileCheckedConnectorState>(record));
  return true;
}

TileCheckedConnectorState* TileCheckedConnectorStateDictionary::Find(engine::Vector3Int key) const {
  for (const auto& e : entries_)
    if (e.first == key) return e.second.get();
  return nullptr;
}

}  // namespace game
