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

// Every drawn mesh on the boards (places, tiles, their parts) with its vertices in viewport
// points; the shadows hang below the board on purpose and fade out, so they do not count.
template <class F>
void ForEachBoardMesh(F&& f) {
  engine::Camera* cam = engine::Camera::main();
  for (game::PlaneAreaScript* plane :
       engine::GameObject::FindObjectsOfType<game::PlaneAreaScript>())
    for (engine::MeshRenderer* r : plane->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (!r->enabled() || !r->mesh || r->mesh->vertices.empty() || UnderShadow(&r->transform()))
        continue;
      const engine::Matrix4x4& m = r->transform().localToWorldMatrix();
      std::vector<engine::Vector3> at;
      for (const engine::Vector3& v : r->mesh->vertices)
        at.push_back(cam->WorldToViewportPoint(m.MultiplyPoint3x4(v)));
      f(*r, at);
    }
}

// The viewport box of the boards.
Box BoardBox() {
  Box box;
  ForEachBoardMesh([&](const engine::MeshRenderer&, const std::vector<engine::Vector3>& at) {
    for (const engine::Vector3& v : at) box.Add(v);
  });
  return box;
}

struct Rect {
  float minX, minY, maxX, maxY;
};

bool Inside(const Rect& r, engine::Vector2 p) {
  return p.x >= r.minX && p.x <= r.maxX && p.y >= r.minY && p.y <= r.maxY;
}

float Cross(engine::Vector2 o, engine::Vector2 a, engine::Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool SegmentsCross(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c, engine::Vector2 d) {
  const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// A drawn triangle (viewport points) meets the rectangle: a corner of one inside the other, or
// two of their edges crossing.
bool TriangleMeets(const Rect& r, const engine::Vector2 (&t)[3]) {
  for (const engine::Vector2& p : t)
    if (Inside(r, p)) return true;
  const engine::Vector2 corners[4] = {
      {r.minX, r.minY}, {r.maxX, r.minY}, {r.maxX, r.maxY}, {r.minX, r.maxY}};
  for (const engine::Vector2& c : corners) {
    const float a = Cross(t[0], t[1], c), b = Cross(t[1], t[2], c), d = Cross(t[2], t[0], c);
    if ((a >= 0 && b >= 0 && d >= 0) || (a <= 0 && b <= 0 && d <= 0)) return true;
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      if (SegmentsCross(t[i], t[(i + 1) % 3], corners[j], corners[(j + 1) % 4])) return true;
  return false;
}

// The name of a drawn mesh on the boards that meets the rectangle; empty if none does.
std::string DrawnOver(const Rect& rect) {
  std::string over;
  ForEachBoardMesh([&](const engine::MeshRenderer& r, const std::vector<engine::Vector3>& at) {
    Box box;
    for (const engine::Vector3& v : at) box.Add(v);
    if (!over.empty() || box.maxX < rect.minX || box.minX > rect.maxX || box.maxY < rect.minY ||
        box.minY > rect.maxY)
      return;
    const std::vector<uint32_t>& tris = r.mesh->indices;
    for (size_t i = 0; i + 2 < tris.size() && over.empty(); i += 3) {
      const engine::Vector2 t[3] = {{at[tris[i]].x, at[tris[i]].y},
                                    {at[tris[i + 1]].x, at[tris[i + 1]].y},
                                    {at[tris[i + 2]].x, at[tris[i + 2]].y}};
      if (TriangleMeets(rect, t)) over = r.gameObject().name();
    }
  });
  return over;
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
      // Undo and the hint sit in the bottom corners: on an upright phone clear of the whole
      // board's box; on a landscape screen, which the board fills from top to bottom, the box's
      // corners may reach them but nothing drawn on the board may.
      for (const auto& button : game::UIScript::Get()->barButtons) {
        float x, y, w, h;
        button->GetComponent<engine::Image>()->ScreenRect(x, y, w, h);
        const float vx = x / shape.width, vy = y / shape.height;
        const float vw = w / shape.width, vh = h / shape.height;
        if (shape.height >= shape.width) {
          EXPECT_TRUE(vx >= b.maxX || vx + vw <= b.minX || vy >= b.maxY || vy + vh <= b.minY)
              << button->gameObject().name() << " over the board";
        } else {
          const std::string over = DrawnOver({vx, vy, vx + vw, vy + vh});
          EXPECT_EQ(over, "") << button->gameObject().name() << " over the board's " << over;
        }
      }
    }
  }
}

}  // namespace
