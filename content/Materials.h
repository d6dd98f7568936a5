// The game's material table by resource path ("Materials/..."), and its palette.
//
// Every material carries "_MainColor" (the colour the renderer draws and the game tweens);
// fog and shadow materials also "_FogColor", "_FogYStartPos" and "_FogHeight". Shaders:
// "lit" (directional light and ambient), "unlit", "fog" (unlit, fading to "_FogColor" below
// "_FogYStartPos" over "_FogHeight"). A render queue of 3000 or more draws blended.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"

namespace content {

namespace palette {
constexpr engine::Color kGood{0.30f, 0.82f, 0.47f, 1};
constexpr engine::Color kError{0.95f, 0.30f, 0.33f, 1};
constexpr engine::Color kOff{0.55f, 0.57f, 0.64f, 1};
constexpr engine::Color kOffButConnect{0.73f, 0.75f, 0.80f, 1};
constexpr engine::Color kFinish{1.0f, 0.82f, 0.38f, 1};
constexpr engine::Color kFinishB{1.0f, 0.96f, 0.84f, 1};
constexpr engine::Color kRynna{0.36f, 0.38f, 0.47f, 1};

constexpr engine::Color kFaceMovable{0.97f, 0.95f, 0.91f, 1};
constexpr engine::Color kFaceDimmed{0.85f, 0.83f, 0.79f, 1};
constexpr engine::Color kFaceUnmovable{0.62f, 0.66f, 0.75f, 1};
constexpr engine::Color kFaceStationary{0.42f, 0.45f, 0.54f, 1};
constexpr engine::Color kFaceJoiner{0.93f, 0.90f, 0.97f, 1};
constexpr engine::Color kOutline{0.20f, 0.22f, 0.31f, 1};
constexpr engine::Color kClickableRim{0.93f, 0.62f, 0.33f, 1};
constexpr engine::Color kGripRim{0.98f, 0.80f, 0.30f, 1};
constexpr engine::Color kSymbolDark{0.24f, 0.26f, 0.38f, 1};
constexpr engine::Color kSymbolDarkBase{0.14f, 0.15f, 0.23f, 1};
constexpr engine::Color kSymbolLight{0.97f, 0.96f, 0.93f, 1};
constexpr engine::Color kSymbolLightBase{0.78f, 0.80f, 0.86f, 1};
constexpr engine::Color kPlace{0.80f, 0.82f, 0.90f, 1};
constexpr engine::Color kPlaceIce{0.66f, 0.87f, 0.95f, 1};
constexpr engine::Color kPlaceTarget{1.0f, 1.0f, 1.0f, 1};
constexpr engine::Color kBackground{0.55f, 0.50f, 0.72f, 1};
}  // namespace palette

// The state suffixes of materials loaded as a prefix plus a state name.
const std::vector<std::string>& StateNames();

void RegisterMaterials();
// Every material path registered above.
const std::vector<std::string>& MaterialPaths();

}  // namespace content
