// How a level looks around its board: the drifting background, the backdrop gradient, the fog,
// the inner circle, the move areas with their shadows, the camera's framing and zoom limits.
//
//   "looks": {"background": "#5B3A66", "gradient": ["#FFFFFF", "#A7A3B8"],
//             "fog": {"red": "F69FD905", ...}, "zoom": [2, 12], "moveAreas": true,
//             "shadows": true}
//
// The camera's size, unless the level gives one, frames the whole board on a 16:9 landscape
// screen with a margin; the camera widens it on narrower screens (game::CameraRatioScript).
#pragma once

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/FeatureBuilders.h"
#include "engine/Math.h"
#include "engine/SceneGraph.h"

namespace content {

struct LevelData;
struct LevelBuildContext;

struct LooksData {
  // The colour the background starts from; its hue drifts from there.
  engine::Color background{0.40f, 0.26f, 0.42f, 1};
  engine::Color gradientTop{1, 1, 1, 1}, gradientBottom{0.62f, 0.62f, 0.70f, 1};
  // The fog's haze per theme (red, blue, green, yellow), as hexadecimal strings.
  std::array<std::string, 4> fog{"F69FD905", "2D88D405", "C9DDBD05", "FEFFC105"};
  // The mouse zoom's limits (orthographic sizes); unset: half and twice the framed size.
  std::optional<float> minZoom, maxZoom;
  bool moveAreas = true;
  bool shadows = true;
};

// The "looks" object of a level file, checked: colours, zoom limits and switches.
void ParseLooks(const nlohmann::json& root, LooksData& out, ErrorSink& sink);

// What a level's boards draw, seen through a camera of `rotation`: the centre of its extent
// and the half width and half height it covers on screen (world units).
struct BoardView {
  engine::Vector3 centre;
  float halfWidth = 0, halfHeight = 0;
};
BoardView ViewOfBoards(const std::vector<engine::GameObject*>& boards, engine::Quaternion rotation);
// The orthographic size that shows the whole board with a margin on a 16:9 landscape screen.
float FramedSize(const BoardView& view);

// Frames the camera on the boards (unless the level gives its size and place), then adds the
// camera's scripts and children, the background, the fog, the inner circle, and each
// board's move area and shadow. `root` makes a root object of the level.
void BuildLooks(const LevelData& level, LevelBuildContext& context, engine::GameObject& camera,
                const std::function<engine::GameObject*(const std::string&)>& root);

// Joins every two neighbouring tiles of one face of a group with a separator in the face
// colour of their mobility (they move as one body); tiles of different mobility stay apart.
void BuildSeparators(engine::GameObject& group);

// Meshes and materials the looks share between levels.
void RegisterLooksAssets();

}  // namespace content
