// Hand-built boards for tile and move-place tests: planes with a board of places and a "Tiles"
// container, groups and tiles with their parts, seen by the game's orthographic camera.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Physics.h"
#include "engine/Renderers.h"
#include "engine/Runtime.h"
#include "engine/SceneGraph.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/core/IFeature.h"
#include "game/core/LayersAndTags.h"
#include "game/input/MovePlaceCollider.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/MovePlaceTileMesh.h"
#include "game/input/RealTouchCollider.h"
#include "game/input/TileTouchCollider.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/tiles/HighlightSpriteScript.h"
#include "game/tiles/TileBGScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileOutlineScript.h"
#include "game/tiles/TileScript.h"

namespace tilefold_test {

// A feature that only counts what the tile forwards to it.
class CountingFeature : public engine::Component, public game::IFeature {
 public:
  int resets = 0;
  int checks = 0;
  int breaks = 0;
  bool IsOk() const override { return true; }
  bool IsConflict() const override { return false; }
  void ResetState() override { ++resets; }
  void CheckConnections(bool& connected) override {
    ++checks;
    connected = true;
  }
  void BreakConnectionsOnMove(bool) override { ++breaks; }
  void ResetTileVectorsAfterRotation() override {}
};

// World poses go through matrices; compare them with a tolerance far below the grid's 0.01.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

struct Plane {
  engine::GameObject* object = nullptr;
  engine::GameObject* board = nullptr;
  engine::GameObject* tiles = nullptr;
  game::PlaneAreaScript* area = nullptr;
};

// Rotations that make a plane's tiles face the way the camera sees them.
inline engine::Quaternion FloorRotation() {
  return engine::Quaternion::Euler(90, 0, 0);
}
inline engine::Quaternion RightWallRotation() {
  return engine::Quaternion::Euler(0, -90, 0);
}

class TileSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetScene(); }

  // An empty world with only the camera; table tests start every case with it.
  void ResetScene() {
    engine::Runtime::Reset();
    // A level manager started without a boot scene to go to stays in the test's scene.
    engine::SceneManager::ClearBuildList();
    engine::Screen::SetSize(1080, 1920);
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 6;
    cam->transform().SetEulerAngles({30, -45, 0});
    cam->transform().SetPosition(cam->transform().forward() * -30.0f);
  }

  engine::Vector3 CameraForward() const { return camera->transform().forward(); }

  // Everything made inside `build` is created together, as a level scene is.
  template <class F>
  void Build(F&& build) {
    engine::BuildScope scope;
    build();
  }

  Plane MakePlane(const std::string& name, engine::Quaternion rotation) {
    Plane p;
    p.object = engine::GameObject::Create(name);
    p.object->transform().SetRotation(rotation);
    p.area = p.object->AddComponent<game::PlaneAreaScript>();
    p.board = engine::GameObject::Create("Board", &p.object->transform());
    p.tiles = engine::GameObject::Create("Tiles", &p.object->transform());
    return p;
  }

  // A place whose collider object stands `colliderOffset` away from the place (world units).
  game::MovePlaceTile* MakePlace(const Plane& plane, engine::Vector3 worldPosition,
                                 engine::Vector3 colliderOffset = {},
                                 engine::Vector3 colliderSize = {1, 1, 1}) {
    engine::GameObject* place = engine::GameObject::Create("Place", &plane.board->transform());
    place->transform().SetPosition(worldPosition);
    place->transform().SetRotation(plane.object->transform().rotation());
    auto* mpt = place->AddComponent<game::MovePlaceTile>();
    engine::GameObject* col = engine::GameObject::Create("Collider", &place->transform());
    col->SetTag(game::LayersAndTags::Tag::MOVE_PLACE_COLLIDER);
    col->transform().SetPosition(worldPosition + colliderOffset);
    col->AddComponent<game::MovePlaceCollider>();
    col->AddComponent<engine::BoxCollider>()->size = colliderSize;
    engine::GameObject* mesh = engine::GameObject::Create("Mesh", &place->transform());
    mesh->AddComponent<game::MovePlaceTileMesh>();
    mesh->AddComponent<engine::MeshRenderer>();
    return mpt;
  }

  game::TileGroupScript* MakeGroup(const Plane& plane, const std::string& name = "Group") {
    engine::GameObject* group = engine::GameObject::Create(name, &plane.tiles->transform());
    return group->AddComponent<game::TileGroupScript>();
  }

  // A tile with touch collider, passive collider, background, outline holder, highlight and a
  // counting feature; it faces the way its plane does.
  game::TileScript* MakeTile(game::TileGroupScript* group, engine::Vector3 worldPosition,
                             game::ETileMovingType movingType = game::ETileMovingType::MOVABLE,
                             game::EFeatureType featureType = game::EFeatureType::NONE) {
    engine::GameObject* tile = engine::GameObject::Create("Tile", &group->transform());
    tile->transform().SetPosition(worldPosition);
    tile->transform().SetRotation(group->transform().parent()->parent()->rotation());
    auto* script = tile->AddComponent<game::TileScript>();
    script->tileMovingType = movingType;
    script->featureType = featureType;

    engine::GameObject* touch = engine::GameObject::Create("TouchCollider", &tile->transform());
    touch->SetTag(game::LayersAndTags::Tag::TOUCH_COLLIDER);
    touch->AddComponent<engine::BoxCollider>();
    touch->AddComponent<game::TileTouchCollider>();

    engine::GameObject* real = engine::GameObject::Create("RealTouch", &tile->transform());
    real->AddComponent<game::RealTouchCollider>();

    engine::GameObject* bg = engine::GameObject::Create("BG", &tile->transform());
    bg->AddComponent<engine::MeshRenderer>();
    bg->AddComponent<game::TileBGScript>();

    engine::GameObject* holder = engine::GameObject::Create("OutlineHolder", &tile->transform());
    engine::GameObject* outline = engine::GameObject::Create("Outline", &holder->transform());
    outline->AddComponent<engine::MeshRenderer>();
    outline->AddComponent<game::TileOutlineScript>();

    engine::GameObject* highlight = engine::GameObject::Create("Highlight", &tile->transform());
    highlight->AddComponent<engine::SpriteRenderer>();
    highlight->AddComponent<game::HighlightSpriteScript>();

    engine::GameObject* feature = engine::GameObject::Create("Feature", &tile->transform());
    feature->AddComponent<CountingFeature>();
    return script;
  }

  static CountingFeature* FeatureOf(game::TileScript* tile) {
    return tile->GetComponentInChildren<CountingFeature>();
  }

  engine::Camera* camera = nullptr;
};

}  // namespace tilefold_test
