// The state of every feature on a board, written out by where each tile stands, so that a
// board reached by play can be compared with the same board loaded as it now stands.
//
//   const auto played = FeatureStates(*play);          // after the moves and turns
//   session::PlayHarness fresh;
//   fresh.LoadLevelText(levelAsItStands);  fresh.StepSeconds(1);
//   ExpectSameFeatureStates(played, FeatureStates(fresh));
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/Math.h"
#include "game/core/IFeature.h"
#include "game/core/MathHelper.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/symbols/LaserBeamContainer.h"
#include "game/symbols/LaserBeamPodkladka.h"
#include "game/symbols/SymbolConnectorScript.h"
#include "game/symbols/SymbolNames.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"

namespace tilefold_test {

inline std::string CellText(engine::Vector3Int v) {
  return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")";
}

inline engine::Vector3Int CellOf(const engine::Transform& t) {
  return game::MathHelper::ToGridPosition(t.position());
}

// Tile cell -> its feature's state; the entry "beams" lists the beams drawn, each as the two
// cells it joins (whichever side drew it).
using FeatureStateMap = std::map<std::string, std::string>;

inline FeatureStateMap FeatureStates(const session::PlayHarness& play) {
  using game::MathHelper;
  FeatureStateMap states;
  std::set<std::string> beams;
  for (game::TileScript* tile : play.Tiles()) {
    const engine::Vector3Int cell = CellOf(tile->transform());
    std::string text;
    if (const game::IFeature* f = tile->featureInterface.get())
      text += std::string(f->IsOk() ? "ok" : "-") + (f->IsConflict() ? " conflict" : "");
    if (game::FeatureSymbolScript* s = tile->GetSymbol()) {
      std::map<std::string, std::string> sides;
      for (const auto& arm : s->symbolConnectors)
        if (arm)
          sides[CellText(MathHelper::ToGridPosition(arm->transform().right()))] +=
              " arm " + game::SymbolNames::HighlightStateName(arm->symbolState);
      for (const auto& [key, record] : s->tileCheckedConnectorStateDictionary) {
        const game::FeatureSymbolScript* partner = record->connectedTile.get();
        sides[CellText(key)] +=
            " partner " + (partner ? CellText(CellOf(partner->transform())) : std::string("-"));
      }
      for (const auto& container : s->laserBeamContainers) {
        if (!container) continue;
        const engine::Vector3 forward = container->transform().forward();
        const engine::Vector3Int dir = MathHelper::ToGridPosition(forward);
        const game::LaserBeamPodkladka* pad = container->laserBeamPodkladka.get();
        const bool padShown = pad && pad->transform().localScale().x > 1e-3f;
        sides[CellText(dir)] += padShown ? " pad on" : " pad off";
        // A beam of n segments reaches the cell n along its side: its partner's.
        const size_t n = container->laserBeamAnimators.size();
        if (n == 0) continue;
        const engine::Vector3Int end =
            MathHelper::ToGridPosition(s->transform().position() + forward * static_cast<float>(n));
        const std::string a = CellText(CellOf(s->transform()));
        const std::string b = CellText(end);
        beams.insert(std::min(a, b) + "-" + std::max(a, b));
      }
      for (const auto& [side, what] : sides) text += " | " + side + what;
    }
    states[CellText(cell)] = text;
  }
  std::string all;
  for (const std::string& beam : beams) all += beam + " ";
  states["beams"] = all;
  return states;
}

// Compares entry by entry, so that a failure names the tile that differs.
inline void ExpectSameFeatureStates(const FeatureStateMap& played, const FeatureStateMap& loaded,
                                    const std::string& what) {
  for (const auto& [cell, state] : loaded) {
    auto it = played.find(cell);
    if (it == played.end()) {
      ADD_FAILURE() << what << ": no tile at " << cell << " after play";
      continue;
    }
    EXPECT_EQ(it->second, state) << what << ": at " << cell << " (played, then loaded)";
  }
  for (const auto& [cell, state] : played)
    EXPECT_TRUE(loaded.count(cell)) << what << ": the loaded board has no tile at " << cell;
}

}  // namespace tilefold_test
