// A feature's touch comes from its registration: whatever a feature type registers for a press
// and a click reaches every tile built with it, and the tile's own click rule follows as the
// feature's click says.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Catalogue.h"
#include "content/LevelLoader.h"
#include "engine/Math.h"
#include "engine/SceneManager.h"
#include "game/core/AudioConfig.h"
#include "game/input/FeatureTouch.h"
#include "tests/game/input/InputScenario.h"

namespace tilefold_test {
namespace {

using game::AudioConfig;
using game::EClickOutcome;

int clicks = 0;
EClickOutcome outcome = EClickOutcome::GO_ON;

EClickOutcome CountingClick(game::TileTouchCollider&, game::TileScript&, game::TileGroupScript&) {
  ++clicks;
  return outcome;
}

// The shipped catalogue, with featureless tiles touched as `touch` says.
content::Catalogue WithNoneTouch(game::FeatureTouch touch) {
  content::Catalogue catalogue;
  for (content::FeatureRegistration f : content::ShippedCatalogue().features()) {
    if (f.type == game::EFeatureType::NONE) f.touch = touch;
    catalogue.AddFeature(std::move(f));
  }
  return catalogue;
}

class FeatureTouchTest : public InputScenarioTest {
 protected:
  // In a world of its own, as the harness loads it but with `catalogue`.
  void LoadWith(const std::string& name, const content::Catalogue& catalogue) {
    play.reset();
    play = std::make_unique<session::PlayHarness>();
    audio = engine::AudioManager::Record();
    engine::Scene* scene = engine::SceneManager::CreateScene(name);
    const content::LoadResult r = content::LoadLevelFile(InputLevel(name), *scene, catalogue);
    ASSERT_TRUE(r.ok()) << r.Message();
    ASSERT_TRUE(play->WaitUntilPlayable());
    audio->played.clear();
    clicks = 0;
  }
};

// "Rot" turns in place on a click (UNMOVABLE_ROTABLE) unless its feature's click says no more.
TEST_F(FeatureTouchTest, TheFeaturesClickDecidesWhetherTheTilesOwnTurnFollows) {
  struct Case {
    EClickOutcome outcome;
    bool turns;
  } cases[] = {{EClickOutcome::GO_ON, true}, {EClickOutcome::RELEASE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    outcome = c.outcome;
    LoadWith("rotable", WithNoneTouch({.click = CountingClick}));
    const engine::Quaternion start = Group("Rot")->transform().rotation();
    play->ClickTile(Tile("Rot", 0));
    EXPECT_EQ(clicks, 1);
    // A turn keeps the action open until it ends; a plain release closes it at once.
    EXPECT_EQ(play->Manager()->isTileDrag, c.turns);
    play->StepSeconds(0.3f);
    EXPECT_EQ(Played(AudioConfig::VIRRA_ROTATE), c.turns ? 1 : 0);
    EXPECT_EQ(PlayedWith(AudioConfig::CLICK, 0.25f, 0.3f), !c.turns);
    EXPECT_NEAR(engine::Quaternion::Angle(Group("Rot")->transform().rotation(), start),
                c.turns ? 90.0f : 0.0f, 0.05f);
    ExpectBoardConsistent();
  }
}

TEST_F(FeatureTouchTest, AGripLetsAPressOnAnUnmovableTileThroughWithoutPlanningMoves) {
  LoadWith("pick", WithNoneTouch({.gripsWhenUnmovable = true, .click = CountingClick}));
  PressOn(Tile("Unmovable")->transform().position());
  EXPECT_TRUE(play->Manager()->isTileDrag);
  EXPECT_TRUE(play->Manager()->PossibleMovePlaceTiles.empty());
  Release();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(play->Manager()->isTileDrag);
}

}  // namespace
}  // namespace tilefold_test
