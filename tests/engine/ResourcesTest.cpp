/*
 * Checks how named assets are registered, made, shared and forgotten, how renderers keep their own
 * copies of materials, and how the seeded random source behaves. Tests register a factory under a
 * path and then load that path. Counters and journals captured by the factories show when the work
 * really happens. The fixture resets the whole runtime around each test, because registrations
 * outlive the plain reset, and collects log lines above INFO so that a test can count complaints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime::ResetAll();
    // The sink holds a pointer to the fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    Log::SetSink([this](LogLevel l, std::string_view m) {
      if (l != LogLevel::INFO) warnings.emplace_back(m);
    });
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    Runtime::ResetAll();
  }
  std::vector<std::string> warnings;
};

TEST_F(ResourcesTest, FactoriesRunOnFirstLoadAndLoadsAreShared) {
  int made = 0;
  Resources::RegisterMaterial("Materials/Tile", [&] {
    ++made;
    auto m = std::make_unique<Material>("Tile");
    m->SetColor(Color::red());
    return m;
  });
  // Registering alone must not run the factory.
  EXPECT_EQ(made, 0);
  Material* a = Resources::LoadMaterial("Materials/Tile");
  Material* b = Resources::LoadMaterial("Materials/Tile");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(a->color(), Color::red());
  Runtime::Reset();  // registrations and loads stay
  EXPECT_EQ(Resources::LoadMaterial("Materials/Tile"), a);
  // The fuller reset forgets the registration too, so the same path is now unknown and gives null.
  Runtime::ResetAll();
  EXPECT_EQ(Resources::LoadMaterial("Materials/Tile"), nullptr);
}

// A painted picture costs nothing until its pixels are asked for, and is painted once.
TEST_F(ResourcesTest, SpritesArePaintedWhenTheirPixelsAreFirstAskedFor) {
  int painted = 0;
  Resources::RegisterSprite("Sprites/Dot", [&] {
    auto s = std::make_unique<Sprite>();
    s->width = s->height = 1;
    // The size is set without painting, and the pixels come from this callback when Pixels is
    // first called.
    s->paint = [&] {
      ++painted;
      return std::vector<uint8_t>{1, 2, 3, 4};
    };
    return s;
  });
  Sprite* s = Resources::LoadSprite("Sprites/Dot");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(painted, 0) << "loading paints nothing";
  EXPECT_EQ(s->Pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
  // The second call must return the kept pixels, or the count below would be 2.
  EXPECT_EQ(s->Pixels().size(), 4u);
  EXPECT_EQ(painted, 1);
  // Pixels set by hand are the pixels.
  Sprite plain;
  plain.rgba = {9, 9, 9, 9};
  EXPECT_EQ(plain.Pixels(), plain.rgba);
}

TEST_F(ResourcesTest, UnknownPathsAreLoggedOnceAndGiveNull) {
  EXPECT_EQ(Resources::LoadMesh("Meshes/None"), nullptr);
  EXPECT_EQ(Resources::LoadMesh("Meshes/None"), nullptr);
  EXPECT_EQ(Resources::LoadSprite("Sprites/None"), nullptr);
  EXPECT_EQ(Resources::Instantiate("Prefabs/None"), nullptr);
  EXPECT_FALSE(Resources::HasTemplate("Prefabs/None"));
  // Five calls but three lines: one each for the mesh, the sprite and the prefab. The repeated
  // mesh load and HasTemplate add none.
  EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(ResourcesTest, InstantiateBuildsInsideABuildScope) {
  std::vector<std::string> journal;
  struct Part : Component {
    std::vector<std::string>* journal = nullptr;
    std::string id;
    // Needs journal to be set already, and notes whether the object has its parent by the time it
    // wakes.
    void Awake() override { journal->push_back(id + (transform().parent() ? " child" : " root")); }
  };
  Resources::RegisterTemplate("Prefabs/Tile", [&](Transform* parent) {
    GameObject* root = GameObject::Create("Tile", parent);
    GameObject* face = GameObject::Create("Face", &root->transform());
    // The child gets its part before the root does, yet the journal must list the root first. That
    // shows the waking order follows the hierarchy and not the order of adding.
    Part* p = face->AddComponent<Part>();
    // Set after AddComponent returns. If Awake ran inside that call, journal would still be null,
    // so waking has to wait until the template is built.
    p->journal = &journal;
    p->id = "face";
    Part* r = root->AddComponent<Part>();
    r->journal = &journal;
    r->id = "tile";
    return root;
  });
  GameObject* board = GameObject::Create("Board");
  GameObject* tile = Resources::Instantiate("Prefabs/Tile", &board->transform());
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->transform().parent(), &board->transform());
  // Both say child: the tile already hangs under the board when it wakes.
  EXPECT_EQ(journal, (std::vector<std::string>{"tile child", "face child"}));
}

TEST_F(ResourcesTest, RendererMaterialInstancesArePerRenderer) {
  Resources::RegisterMaterial("Materials/Shared", [] {
    auto m = std::make_unique<Material>("Shared");
    m->SetFloat("_Glow", 0.5f);
    return m;
  });
  Material* shared = Resources::LoadMaterial("Materials/Shared");
  auto* r1 = GameObject::Create("a")->AddComponent<MeshRenderer>();
  auto* r2 = GameObject::Create("b")->AddComponent<MeshRenderer>();
  r1->SetSharedMaterial(0, shared);
  r2->SetSharedMaterial(0, shared);
  EXPECT_EQ(r1->drawnMaterial(0), shared);
  // Asking for the material makes a copy for this renderer, while drawnMaterial above only looks
  // and makes none.
  Material* own = r1->material(0);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(r1->material(0), own);  // made once
  EXPECT_FLOAT_EQ(own->GetFloat("_Glow"), 0.5f);
  // Changes the copy alone; the shared material and the second renderer must not notice.
  own->SetColor("_Color", Color::blue());
  EXPECT_EQ(shared->color(), Color::white());  // missing colours read white
  EXPECT_EQ(r1->drawnMaterial(0), own);
  EXPECT_EQ(r2->drawnMaterial(0), shared);
  // Setting the very same shared material still counts and must not be skipped as no change.
  r1->SetSharedMaterial(0, shared);  // drops the instance
  EXPECT_EQ(r1->drawnMaterial(0), shared);
  // Slot 3 was never filled, so it gives null and no new material.
  EXPECT_EQ(r1->material(3), nullptr);
}

TEST_F(ResourcesTest, RandomIsDeterministicPerSeed) {
  // Mixes raw draws with a ranged one, so the seed has to govern both.
  auto draw = [] {
    std::vector<uint32_t> v;
    for (int i = 0; i < 8; ++i) v.push_back(Random::NextU32());
    v.push_back(static_cast<uint32_t>(Random::Range(0, 10)));
    return v;
  };
  Random::Seed(42);
  auto a = draw();
  Random::Seed(42);
  EXPECT_EQ(draw(), a);
  Random::Seed(43);
  EXPECT_NE(draw(), a);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    // The lower end is included and the upper one is not: this gives -3 to 2.
    int k = Random::Range(-3, 3);
    ASSERT_GE(k, -3);
    ASSERT_LT(k, 3);
  }
  // An empty or reversed range gives its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

}  // namespace
}  // namespace engine
