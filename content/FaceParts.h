// Building blocks of the parts that features put on a tile's face: the tile's four sides as
// level files name them, child objects, renderers, and the arm of a symbol or joiner with
// its display pieces.
//
//   std::vector<Side> sides;
//   ReadSides(settings, "arms", sides, errors);                // ["UP", "LEFT"], none twice
//   for (Side s : sides) BuildArm(*armsGroup, s, {.laser = false});
//
// Frames: a feature's parts hang below the tile (x, y in the board's plane, z into the block,
// the face at z = -0.1); a side's vector is the tile's own local +y, -y, +x or -x.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/FeatureBuilders.h"
#include "content/Geometry.h"
#include "engine/Math.h"
#include "engine/Renderers.h"
#include "engine/SceneGraph.h"

namespace game {
class SymbolConnectorScript;
}

namespace content {

enum class Side : int { UP = 0, DOWN = 1, RIGHT = 2, LEFT = 3 };

// "UP", "DOWN", "RIGHT", "LEFT".
std::string SideName(Side s);
std::string SideNameList();
bool ParseSide(const std::string& name, Side& out);
engine::Vector3 SideVector(Side s);
// The side a local direction of the tile's plane points to (the nearest of the four).
Side SideOf(engine::Vector3 localDirection);
// A rotation whose right vector runs along the side, forward into the block.
engine::Quaternion RightAlong(Side s);
// A list of sides at `key`: every name known and none twice; `out` gets them in file order.
// False when the key is missing.
bool ReadSides(const nlohmann::json& settings, const char* key, std::vector<Side>& out,
               ErrorSink& errors);

engine::GameObject* Child(const std::string& name, engine::GameObject& parent,
                          engine::Vector3 localPosition = {},
                          engine::Quaternion localRotation = engine::Quaternion::identity());
engine::MeshRenderer* AddMesh(engine::GameObject& go, const std::string& mesh,
                              std::initializer_list<const char*> materials);
engine::SpriteRenderer* AddSprite(engine::GameObject& go, const std::string& sprite,
                                  engine::Vector2 size);

struct ArmOptions {
  // Laser arms never show: their bend has no model.
  bool laser = false;
  // How far from the tile's centre the shown bar starts.
  float start = geometry::kArmStart;
};

// An arm ("Arm_<SIDE>", right vector along the side) under the arm group, with its bar and
// gutter; beside it, under the group, its line start ("LineStart_<SIDE>", the stub that
// bridges the gap to the neighbouring tile) and its line bend ("Bend_<SIDE>", round the edge
// of the block, for partners on the other face); a waterfall below the arm. The arm group
// hangs on the symbol or joiner object at the tile's centre.
game::SymbolConnectorScript* BuildArm(engine::GameObject& arms, Side side, ArmOptions options);

}  // namespace content
