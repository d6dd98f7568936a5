// A level's intro: its objects fly in, touches are refused until the last one has landed,
// and then the level's first check runs, once, whatever the decorations on the board do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneGraph.h"
#include "game/core/GameManagerScript.h"
#include "game/flow/LevelAnimationManager.h"
#include "game/flow/LevelProgressAnimator.h"
#include "game/flow/ObjectAnimator.h"
#include "game/input/MovePlaceTileDecorator.h"
#include "game/symbols/FeatureSymbolScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"
#include "tests/TestData.h"

namespace {

using engine::Vector3;

std::string Fixture(const std::string& name) {
  return tests::DataPath() + "/levels/" + name + ".json";
}

int InFlight() {
  int n = 0;
  for (game::ObjectAnimator* a : engine::GameObject::FindObjectsOfType<game::ObjectAnimator>())
    n += a->inFlight();
  return n;
}

bool PairIsOk(session::PlayHarness& play) {
  for (game::TileScript* t : play.Tiles())
    if (!t->GetSymbol() || !t->GetSymbol()->IsOk()) return false;
  return true;
}

// Steps until nothing flies and the level takes input; the frames it took.
int FramesUntilPlayable(session::PlayHarness& play) {
  for (int frame = 1; frame <= 600; ++frame) {
    play.Step();
    if (play.Manager()->started() && !play.Manager()->IsLevelAnimation) return frame;
  }
  return -1;
}

// sym_pair: circles A and B side by side; a check makes them a pair.
TEST(LevelIntroTest, TouchesWaitForTheLastObjectAndThenTheFirstCheckRunsOnce) {
  session::PlayHarness play;
  ASSERT_TRUE(play.LoadLevelFile(Fixture("sym_pair")).ok());
  game::TileScript* a = play.TileNamed("Tile_1_0");
  ASSERT_NE(a, nullptr);
  const Vector3 home{1, 0, 0};
  // Each group waits ten units along its board's forward (the top face's: down).
  EXPECT_NEAR(Vector3::Distance(a->transform().position(), home + Vector3(0, -10, 0)), 0, 1e-4f);

  // A drag started during the flight finds nothing to take.
  play.Step(20);
  ASSERT_GT(InFlight(), 0);
  play.DragTile(a, Vector3(1, 0, 0), 5);
  while (InFlight() > 0) {
    EXPECT_TRUE(play.Manager()->IsLevelAnimation);
    EXPECT_FALSE(PairIsOk(play)) << "checked before the last object landed";
    play.Step();
  }
  // The frame the last one lands: play, and the pair checked.
  EXPECT_FALSE(play.Manager()->IsLevelAnimation);
  EXPECT_TRUE(PairIsOk(play));
  EXPECT_NEAR(Vector3::Distance(a->transform().position(), home), 0, 1e-6f) << "home exactly";
  EXPECT_FALSE(play.Manager()->isTileDrag);

  // Once: asking again neither locks the level nor checks it again.
  game::LevelAnimationManager* intro = game::LevelAnimationManager::Get();
  a->GetSymbol()->isOk = false;
  intro->TryCheckConnectionsOnStart();
  EXPECT_FALSE(play.Manager()->IsLevelAnimation);
  EXPECT_FALSE(a->GetSymbol()->isOk);
}

// A decoration standing over a place stays put and takes back only its own flight: the level
// plays when its groups land, as it would without it, and never locks.
TEST(LevelIntroTest, DecorationsOverPlacesNeitherDelayNorLockTheLevel) {
  int baseline = 0;
  {
    session::PlayHarness play;
    ASSERT_TRUE(play.LoadLevelFile(Fixture("sym_pair")).ok());
    baseline = FramesUntilPlayable(play);
    ASSERT_GT(baseline, 0);
  }
  const Vector3 freePlace{3, 0, 0};
  auto decoration = [&](bool flying) {
    engine::GameObject* go = engine::GameObject::Create("Decoration");
    go->transform().SetPosition(freePlace);
    go->transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
    engine::BuildScope scope;  // awake in the order added
    if (flying) go->AddComponent<game::ObjectAnimator>();
    go->AddComponent<game::MovePlaceTileDecorator>();
    return go;
  };
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    session::PlayHarness play;
    ASSERT_TRUE(play.LoadLevelFile(Fixture("sym_pair")).ok());
    engine::GameObject* go = nullptr;
    int frames = 0;
    if (variant == 0) {
      // On the board before it wakes: it never leaves its place.
      go = decoration(true);
      frames = FramesUntilPlayable(play);
    } else if (variant == 1) {
      // Already flying when it finds the place under it.
      play.Step(10);
      engine::GameObject* flyer = engine::GameObject::Create("Flyer");
      flyer->transform().SetPosition(freePlace);
      flyer->transform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
      auto* animator = flyer->AddComponent<game::ObjectAnimator>();
      animator->StartAnimateLevelStart();
      ASSERT_TRUE(animator->inFlight());
      flyer->AddComponent<game::MovePlaceTileDecorator>();
      EXPECT_FALSE(animator->inFlight());
      go = flyer;
      frames = FramesUntilPlayable(play) + 10;
    } else {
      // A decoration that flew in nothing: the count never drops below what is in flight.
      go = decoration(false);
      game::LevelAnimationManager::Get()->DecrementAnimatingObjects();
      frames = FramesUntilPlayable(play);
    }
    EXPECT_EQ(frames, baseline);
    EXPECT_GE(game::LevelAnimationManager::Get()->animatingObjectsCounter, 0);
    EXPECT_NEAR(Vector3::Distance(go->transform().position(), freePlace), 0, 1e-5f);
    EXPECT_TRUE(PairIsOk(play));
  }
}

// Tiles without a background (line tiles) arrive on a timetable of their own: from 1 s to
// 1.7 s, half a second later when the boards face several ways.
TEST(LevelIntroTest, LineTilesFlyInOnTheirOwnTimetable) {
  struct Case {
    const char* what;
    const char* boards;
    float start, end;
  } cases[] = {
      {"one face", R"([{"name": "Top", "places": ["..."]}])", 1.0f, 1.7f},
      {"two faces",
       R"([{"name": "Top", "position": [0, 0.5, 0], "places": ["..."]},
           {"name": "Front", "position": [0, 0, -0.5], "rotation": [0, 0, 0], "places": ["..."]}])",
       1.5f, 2.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session::PlayHarness play;
    const std::string level = std::string(R"({"boards": )") + c.boards + R"(, "groups": [
        {"name": "L", "tiles": [{"cell": [0, 0], "tileMovingType": "STATIONARY_NO_BG"}]},
        {"name": "M", "tiles": [{"cell": [2, 0], "tileMovingType": "STATIONARY_NO_BG"}]}]})";
    ASSERT_TRUE(play.LoadLevelText(level).ok()) << play.LoadLevelText(level).Message();
    engine::Transform& l = play.GroupNamed("L")->transform();
    play.Step();  // the level starts: the flights are set
    const Vector3 away = l.position();
    int firstMove = -1;
    for (int frame = 1; frame <= 200 && play.Manager()->IsLevelAnimation; ++frame) {
      play.Step();
      if (firstMove < 0 && Vector3::Distance(l.position(), away) > 1e-4f) firstMove = frame;
      if (!play.Manager()->IsLevelAnimation) {
        EXPECT_NEAR(static_cast<float>(frame) / 60, c.end, 1.5f / 60);
      }
    }
    EXPECT_NEAR(static_cast<float>(firstMove) / 60, c.start, 1.5f / 60);
    EXPECT_FALSE(play.Manager()->IsLevelAnimation);
  }
}

TEST(LevelIntroTest, ALevelWithNothingFlyingPlaysOneFrameAfterItStarts) {
  session::PlayHarness play;
  ASSERT_TRUE(play.LoadLevelText(R"({"intro": {"fly": "none"}, "boards": [{"places": [".."]}],
      "groups": [{"tiles": [{"cell": [0, 0], "featureType": "SYMBOLS",
                             "feature": {"symbolType": "CIRCLE"}}]},
                 {"tiles": [{"cell": [1, 0], "featureType": "SYMBOLS",
                             "feature": {"symbolType": "CIRCLE"}}]}]})")
                  .ok());
  play.Step();
  EXPECT_TRUE(play.Manager()->IsLevelAnimation);
  play.Step();
  EXPECT_FALSE(play.Manager()->IsLevelAnimation);
  EXPECT_TRUE(PairIsOk(play));
}

// After every check: satisfied symbols push the value towards 1, conflicts towards 0, and a
// level without symbol tiles stays at the neutral middle.
TEST(LevelProgressTest, TheShareOfSatisfiedSymbolsAfterEveryCheck) {
  auto symbol = [](int col, const char* shape) {
    return std::string(R"({"tiles": [{"cell": [)") + std::to_string(col) +
           R"(, 0], "featureType": "SYMBOLS", "feature": {"symbolType": ")" + shape + R"("}}]})";
  };
  struct Case {
    const char* what;
    std::string groups;
    float progress;
  } cases[] = {
      {"three in a line, all met",
       symbol(0, "CIRCLE") + "," + symbol(1, "CIRCLE") + "," + symbol(2, "CIRCLE"), 1.0f},
      {"two shapes side by side, both in conflict", symbol(0, "CIRCLE") + "," + symbol(1, "SQUARE"),
       0.0f},
      {"a pair and a lone square",
       symbol(0, "CIRCLE") + "," + symbol(1, "CIRCLE") + "," + symbol(4, "SQUARE"),
       (200.0f / 3 + 100) / 200},
      {"no symbol tiles", R"({"tiles": [{"cell": [0, 0]}]})", 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session::PlayHarness play;
    ASSERT_TRUE(
        play.LoadLevelText(R"({"boards": [{"places": ["....."]}], "groups": [)" + c.groups + "]}")
            .ok());
    ASSERT_TRUE(play.WaitUntilPlayable());
    EXPECT_NEAR(game::LevelProgressAnimator::Get()->levelProgress, c.progress, 1e-5f);
  }
}

}  // namespace
