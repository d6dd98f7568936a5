// Marks the holder object of a tile's feature.
#pragma once

#include "engine/SceneGraph.h"

namespace game {

class FeatureContainer : public engine::Component {};

}  // namespace game
