// The piece drawn between two neighbouring tiles of a group: it joins them into one body, in
// the face colour of their mobility, with the dark outline of the tiles.
#pragma once

#include <vector>

#include "engine/SceneGraph.h"
#include "game/core/Enums.h"
#include "game/presentation/SeparatorBGScript.h"
#include "game/presentation/SeparatorOutlineScript.h"

namespace game {

class SeparatorScript : public engine::Component {
 public:
  engine::Ref<SeparatorBGScript> separatorBG;
  std::vector<engine::Ref<SeparatorOutlineScript>> separatorOutlines;
  ETileMovingType tileMovingType = ETileMovingType::MOVABLE;

  void SetMovingTypeAndActivate(ETileMovingType type);
  // STATIONARY, UNMOVABLE and MOVABLE change the look; the other mobilities leave it.
  void SetMovingTypeTo(ETileMovingType type);
  ETileMovingType GetTileMovingType() const { return tileMovingType; }

 private:
  void FindParts();
};

}  // namespace game
