// A feature's direction registry: grid direction -> record of that direction's search. It
// enumerates in insertion order, which the re-keying after a turn relies on (the i-th record
// belongs to the i-th local direction: up, down, right, left).
//
//   DirectionRegistry<TileCheckedConnectorState> registry;
//   registry.Insert({0, 1, 0}, TileCheckedConnectorState(nullptr, false));
//   if (TileCheckedConnectorState* r = registry.Get({0, 1, 0})) r->wasChecked = true;
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace game {

template <class Record>
class DirectionRegistry {
 public:
  using Entry = std::pair<engine::Vector3Int, std::unique_ptr<Record>>;

  bool ContainsKey(engine::Vector3Int key) const { return Find(key) != nullptr; }
  // None when absent; the record stays valid until Clear.
  Record* Get(engine::Vector3Int key) const { return Find(key); }
  // A key that is already present keeps its first record (returns false).
  bool Insert(engine::Vector3Int key, const Record& record) {
    if (Find(key)) return false;
    entries_.emplace_back(key, std::make_unique<Record>(record));
    return true;
  }
  void Clear() { entries_.clear(); }
  size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  Record* Find(engine::Vector3Int key) const {
    for (const auto& e : entries_)
      if (e.first == key) return e.second.get();
    return nullptr;
  }
  std::vector<Entry> entries_;
};

}  // namespace game
