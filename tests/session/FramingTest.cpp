// Every level of the play order is framed on every screen shape: the whole board in the
// picture with a margin, and not lost in it. Measured from the board's geometry through the
// camera, so a new level is checked the moment it joins levels/levels.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/SceneChain.h"
#include "engine/Camera.h"
#include "engine/Renderers.h"
#include "game/flow/UIButtonScript.h"
#include "game/flow/UIScript.h"
#include "game/networks/PlaneAreaScript.h"
#include "session/Session.h"

namespace {

struct Box {
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  void Add(engine::Vector3 v) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
};

bool UnderShadow(const engine::Transform* t) {
  for (; t; t = t->parent())
    if (t->gameObject().name() == "ShadowParent") return true;
  return false;
}

// The viewport box of every drawn mesh on the boards (places, tiles, their parts); the
// shadows hang below the board on purpose and fade out, so they do not count.
Box BoardBox() {
  Box box;
  engine::Camera* cam = engine::Camera::main();
  for (game::PlaneAreaScript* plane :
       engine::GameObject::FindObjectsOfType<game::PlaneAreaScript>())
    for (engine::MeshRenderer* r : plane->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (!r->enabled() || !r->mesh || r->mesh->vertices.empty() || UnderShadow(&r->transform()))
        continue;
      const engine::Matrix4x4& m = r->transform().localToWorldMatrix();
      for (const engine::Vector3& v : r->mesh->vertices)
        box.Add(cam->WorldToViewportPoint(m.MultiplyPoint3x4(v)));
    }
  return box;
}

TEST(FramingTest, EveryLevelShowsItsWholeBoardOnEveryScreenShape) {
  std::vector<std::string> levels;
  const content::LoadResult index = content::ReadLevelIndex(levels);
  ASSERT_TRUE(index.ok()) << index.Message();
  struct Shape {
    const char* name;
    int width, height;
  } shapes[] = {
      {"16:9 landscape", 1280, 720},
      {"9:16 portrait", 720, 1280},
      {"9:19.5 portrait", 390, 844},
      {"4:3", 1024, 768},
  };
  // At least this much of the picture clear on every side.
  const float margin = 0.03f;
  for (const Shape& shape : shapes) {
    session::SessionOptions options;
    options.width = shape.width;
    options.height = shape.height;
    session::Session game(options);
    for (const std::string& level : levels) {
      SCOPED_TRACE(level + " at " + shape.name);
      ASSERT_TRUE(game.StartLevel(level).ok());
      game.Step(240);  // past the intro
      const Box b = BoardBox();
      ASSERT_LT(b.minX, b.maxX) << "nothing drawn";
      EXPECT_GE(b.minX, margin);
      EXPECT_LE(b.maxX, 1 - margin);
      EXPECT_GE(b.minY, margin);
      EXPECT_LE(b.maxY, 1 - margin);
      // Nor lost in the picture: it fills most of it one way or the other.
      EXPECT_GE(std::max(b.maxX - b.minX, b.maxY - b.minY), 0.6f);
      // On an upright phone undo and the hint sit in the bottom corners, clear of the whole
      // board's box (on a landscape screen they sit in the top row, over the box's empty corner).
      if (shape.height < shape.width) continue;
      for (const auto& button : game::UIScript::Get()->barButtons) {
        float x, y, w, h;
        button->GetComponent<engine::Image>()->ScreenRect(x, y, w, h);
        const float vx = x / shape.width, vy = y / shape.height;
        const float vw = w / shape.width, vh = h / shape.height;
        EXPECT_TRUE(vx >= b.maxX || vx + vw <= b.minX || vy >= b.maxY || vy + vh <= b.minY)
            << button->gameObject().name() << " over the board";
      }
    }
  }
}

}  // namespace
