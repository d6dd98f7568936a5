// A symbol's direction registry: grid direction -> record. Enumerates in insertion order,
// which the re-keying after a turn relies on (i-th record = i-th local direction).
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "game/symbols/TileCheckedConnectorState.h"

namespace game {

class TileCheckedConnectorStateDictionary {
 public:
  using Entry = std::pair<engine::Vector3Int, std::unique_ptr<TileCheckedConnectorState>>;

  bool ContainsKey(engine::Vector3Int key) const { return Find(key) != nullptr; }
  // None when absent; the record stays valid until Clear.
  TileCheckedConnectorState* Get(engine::Vector3Int key) const { return Find(key); }
  // A key that is already present keeps its first record (returns false).
  bool Insert(engine::Vector3Int key, const TileCheckedConnectorState& record);
  void Clear() { entries_.clear(); }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  TileCheckedConnectorState* Find(engine::Vector3Int key) const;
  std::vector<Entry> entries_;
};

}  // namespace game
