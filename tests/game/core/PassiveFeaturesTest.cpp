/*
 * Runs five feature components through one shared script of IFeature calls and expects them to
 * stay neutral. Each is added to its own new object, looked up through the interface, then reset,
 * moved and rotated before its connections are checked. Whatever came before, it must report
 * itself satisfied and free of conflict.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/SceneGraph.h"
#include "game/core/FeatureCharacterScript.h"
#include "game/core/FeatureNoneScript.h"
#include "game/core/FeaturePlaneRotatorButton.h"
#include "game/core/FeaturePlaneRotatorScript.h"
#include "game/core/FeatureRotator.h"
#include "game/core/IFeature.h"

namespace game {
namespace {

class PassiveFeaturesTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Reset(); }
};

TEST_F(PassiveFeaturesTest, AlwaysSatisfiedAndNeverTouchConnected) {
  // Each lambda returns its concrete component as an IFeature*, so the lookup result below can be
  // compared with it directly.
  const std::vector<std::pair<const char*, std::function<IFeature*(engine::GameObject*)>>> kinds = {
      {"none", [](engine::GameObject* g) { return g->AddComponent<FeatureNoneScript>(); }},
      {"character",
       [](engine::GameObject* g) { return g->AddComponent<FeatureCharacterScript>(); }},
      {"rotator", [](engine::GameObject* g) { return g->AddComponent<FeatureRotator>(); }},
      {"plane rotator",
       [](engine::GameObject* g) { return g->AddComponent<FeaturePlaneRotatorScript>(); }},
      {"plane rotator button",
       [](engine::GameObject* g) { return g->AddComponent<FeaturePlaneRotatorButton>(); }},
  };
  for (const auto& [name, make] : kinds) {
    engine::GameObject* obj = engine::GameObject::Create(name);
    IFeature* feature = make(obj);
    // The tile finds its feature through the interface, as on a loaded level.
    EXPECT_EQ(obj->GetComponentInChildren<IFeature>(), feature) << name;
    feature->ResetState();
    feature->BreakConnectionsOnMove(true);
    feature->ResetTileVectorsAfterRotation();
    // Both starting values are needed: a feature that always wrote true would pass with true
    // alone, and one that always wrote false with false alone.
    for (bool start : {false, true}) {
      bool connected = start;
      feature->CheckConnections(connected);
      EXPECT_EQ(connected, start) << name;
    }
    EXPECT_TRUE(feature->IsOk()) << name;
    EXPECT_FALSE(feature->IsConflict()) << name;
  }
}

}  // namespace
}  // namespace game
