// The game's flow through the real scene chain, on a chain of its own (tests/data/chain: the
// logo scene, the boot scene, levels c1 to c7, the root scene: ten entries): the boot from the
// saved progress, the in-level menu and its buttons, the level-select screen, the finish and the
// rate prompt. The player's input goes in as pixels, as a front end sends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/BoardCheck.h"
#include "content/SceneChain.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/LevelSelect.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Renderers.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/core/GameManagerScript.h"
#include "game/core/PrefsConfig.h"
#include "game/flow/BatterySaverScript.h"
#include "game/flow/InnerImageScript.h"
#include "game/flow/LevelNumberScript.h"
#include "game/flow/LevelSelectIcon.h"
#include "game/flow/LoadLevelInitScript.h"
#include "game/flow/MenuButton.h"
#include "game/flow/MuteButtonMusic.h"
#include "game/flow/QualityManager.h"
#include "game/flow/RestartButton.h"
#include "game/flow/UIButtonScript.h"
#include "game/flow/UIScript.h"
#include "game/presentation/CameraScrollScript.h"
#include "game/presentation/MenuCameraColorScript.h"
#include "game/tiles/TileGroupScript.h"
#include "game/tiles/TileScript.h"
#include "session/Session.h"
#include "tests/TestData.h"

namespace {

using game::PrefsConfig;
using session::Session;

// Review requests counted, and a clock the test moves.
class FlowPlatform : public engine::StdPlatform {
 public:
  double Now() const override { return now; }
  void RequestReview() override { ++reviews; }
  // Every file written, by its name ("<name>.tmp" is written, then renamed).
  bool WriteAndFlush(const std::filesystem::path& file, std::string_view content) override {
    ++writes[file.stem().string()];
    return engine::StdPlatform::WriteAndFlush(file, content);
  }
  double now = 1000;
  int reviews = 0;
  std::map<std::string, int> writes;  // by file name
};

class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }

  // A fresh game: a new world with nothing saved.
  void Restart() {
    game.reset();
    platform = std::make_shared<FlowPlatform>();
    LaunchOn({});
    audio = engine::AudioManager::Record();
  }

  // A new game on the same device, saving in `dataFolder` (none: nothing reaches the disk).
  void LaunchOn(const std::filesystem::path& dataFolder) {
    game.reset();
    session::SessionOptions options;
    options.levelsFolder = tests::DataPath("/chain");
    options.services = platform;
    options.dataFolder = dataFolder;
    game = std::make_unique<Session>(options);
  }

  // As launched: the logo, the splash, the boot, the player's level.
  void Launch() {
    ASSERT_TRUE(game->StartGame().ok());
    ASSERT_TRUE(game->WaitUntilPlayable());
  }
  void Open(const std::string& level) {
    ASSERT_TRUE(game->StartLevel(level).ok());
    ASSERT_TRUE(game->WaitUntilPlayable());
  }

  void Click(const engine::UIElement& e) {
    float x, y, w, h;
    e.ScreenRect(x, y, w, h);
    game->PointerDown(x + w / 2, y + h / 2);
    game->Step();
    game->PointerUp(x + w / 2, y + h / 2);
    game->Step();
  }
  void Back() {
    game->KeyDown(engine::Key::ESCAPE);
    game->Step();
    game->KeyUp(engine::Key::ESCAPE);
  }
  void Seconds(float s) { game->Step(static_cast<int>(s * 60 + 0.5f)); }

  game::UIScript& Menu() { return *game::UIScript::Get(); }
  game::LevelSelectIcon* Icon(const std::string& level) {
    for (auto* icon : engine::GameObject::FindObjectsOfType<game::LevelSelectIcon>(true))
      if (icon->levelName == level) return icon;
    return nullptr;
  }
  int Plays(const std::string& cue, float volume, float pitch) const {
    int n = 0;
    for (const engine::CuePlay& p : audio->played)
      n += p.cue == cue && p.volume == volume && p.pitch == pitch;
    return n;
  }
  std::string Level() const { return engine::SceneManager::GetActiveScene()->name(); }

  std::shared_ptr<FlowPlatform> platform;
  std::unique_ptr<Session> game;
  engine::RecordingAudioBackend* audio = nullptr;
};

// The chain's entries by index: 0 logo, 1 boot, 2..8 c1..c7, 9 the root scene.
TEST_F(FlowTest, TheBootRestoresEveryLevelsLockAndTickAndStartsTheLastLevelPlayed) {
  enum Look { LOCKED, OPEN, DONE };
  struct Case {
    const char* what;
    int progress, last;
    const char* starts;
    std::vector<Look> looks;  // indices 1 to 9
  } cases[] = {
      {"progress 3, last 5",
       3,
       5,
       "c4",
       {DONE, DONE, DONE, DONE, OPEN, LOCKED, LOCKED, LOCKED, LOCKED}},
      {"nothing saved",
       0,
       0,
       "c1",
       {DONE, OPEN, LOCKED, LOCKED, LOCKED, LOCKED, LOCKED, LOCKED, LOCKED}},
      {"a last level outside the list",
       1,
       42,
       "c1",
       {DONE, DONE, OPEN, LOCKED, LOCKED, LOCKED, LOCKED, LOCKED, LOCKED}},
      // A damaged save naming a scene that is not a level starts at the first level.
      {"a last level naming the boot scene",
       1,
       1,
       "c1",
       {DONE, DONE, OPEN, LOCKED, LOCKED, LOCKED, LOCKED, LOCKED, LOCKED}},
      {"a last level naming the root scene",
       1,
       9,
       "c1",
       {DONE, DONE, OPEN, LOCKED, LOCKED, LOCKED, LOCKED, LOCKED, LOCKED}},
      // The last entries exist only up to the root scene; nothing beyond it is touched.
      {"progress at the end", 8, 8, "c7", {DONE, DONE, DONE, DONE, DONE, DONE, DONE, DONE, DONE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    engine::Prefs::file().SetInt(PrefsConfig::LEVEL_PROGRESS, c.progress);
    engine::Prefs::file().SetInt(PrefsConfig::LAST_LEVEL, c.last);
    Launch();
    EXPECT_EQ(Level(), c.starts);
    const std::vector<std::string>& names = engine::LevelSelect::levels();
    ASSERT_EQ(names.size(), 10u);
    for (size_t i = 1; i < names.size(); ++i) {
      SCOPED_TRACE(names[i]);
      const Look look = engine::LevelSelect::IsCompleted(names[i]) ? DONE
                        : engine::LevelSelect::IsLocked(names[i])  ? LOCKED
                                                                   : OPEN;
      EXPECT_EQ(look, c.looks[i - 1]);
    }
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
  }
}

TEST_F(FlowTest, TwoIconClicksWithinThreeTenthsOfASecondStartOneLevel) {
  engine::Prefs::file().SetInt(PrefsConfig::LEVEL_PROGRESS, 3);
  Launch();
  Back();
  Seconds(0.5f);  // the level-select screen has slid in
  ASSERT_TRUE(Menu().IsMenuOpened());
  game::LevelSelectIcon* second = Icon("c2");
  game::LevelSelectIcon* third = Icon("c3");
  ASSERT_TRUE(second && third);
  EXPECT_EQ(second->state(), game::LevelSelectIcon::State::COMPLETED);
  EXPECT_EQ(Icon("c5")->state(), game::LevelSelectIcon::State::LOCKED);
  audio->played.clear();

  Click(*second->tile);
  game->Step(5);
  Click(*third->tile);
  Seconds(0.5f);
  EXPECT_EQ(Level(), "c2");
  EXPECT_EQ(Plays("CLICK", 0.2f, 0.5f), 1) << "the second click was not taken";
  ASSERT_TRUE(game->WaitUntilPlayable());
  EXPECT_EQ(Level(), "c2");
  // The new level closed the menu and the latch.
  EXPECT_FALSE(Menu().IsMenuOpened());
  EXPECT_FALSE(game::LoadLevelInitScript::Get()->clickHandled);

  // A locked level's icon takes no click.
  Back();
  Seconds(0.5f);
  Click(*Icon("c6")->tile);
  Seconds(0.5f);
  EXPECT_EQ(Level(), "c2");
}

TEST_F(FlowTest, TheMenuButtonTogglesAndTheBackKeyOpensThenSendsTheGameAway) {
  Launch();
  Seconds(0.3f);  // the menu button has faded in
  const engine::Image& button = *Menu().menuButton->GetComponent<engine::Image>();
  audio->played.clear();
  Click(button);
  Click(button);
  EXPECT_EQ(Plays("CLICK", 0.3f, 0.8f), 2);
  EXPECT_FALSE(Menu().IsMenuOpened());

  Back();
  EXPECT_TRUE(Menu().IsMenuOpened());
  EXPECT_FALSE(game->TakeBackgroundRequest());
  Back();
  EXPECT_TRUE(game->TakeBackgroundRequest()) << "open, the back key leaves the game";
  EXPECT_TRUE(Menu().IsMenuOpened());
  EXPECT_FALSE(game->QuitRequested());
}

// With a mouse the secondary button drags the view (the board follows the pointer) and the
// wheel zooms in steps of 0.5 within the level's limits; under the menu the wheel scrolls the
// level list and the view stays put. The menu's tint comes and goes with the menu.
TEST_F(FlowTest, TheMouseDragsAndZoomsTheViewButNotUnderTheMenu) {
  Open("c1");
  engine::Camera* cam = engine::Camera::main();
  auto* scroll = cam->GetComponent<game::CameraScrollScript>();
  ASSERT_TRUE(scroll);
  const engine::Vector3 tile = game->Manager()->Tiles[0]->transform().position();
  auto pixel = [&] { return game->ViewportToPixels(game->WorldToViewport(tile)); };
  const engine::Vector2 at = pixel();
  game->SecondaryDown(at.x, at.y);
  game->Step();
  for (int i = 1; i <= 4; ++i) {
    game->PointerMove(at.x + 30.0f * i, at.y + 10.0f * i);
    game->Step();
  }
  game->SecondaryUp(at.x + 120, at.y + 40);
  game->Step();
  EXPECT_NEAR(pixel().x, at.x + 120, 0.5f) << "the board keeps pace with the pointer";
  EXPECT_NEAR(pixel().y, at.y + 40, 0.5f);
  EXPECT_TRUE(game->Manager()->Tiles[0]->transform().position() == tile) << "no tile moved";

  const float framed = cam->orthographicSize;
  scroll->minZoom = framed - 1;
  scroll->maxZoom = framed + 1.2f;
  for (int i = 0; i < 6; ++i) {
    game->Scroll(0, 1);
    game->Step();
  }
  EXPECT_FLOAT_EQ(cam->orthographicSize, framed - 1) << "in to the smallest size, no further";
  for (int i = 0; i < 8; ++i) {
    game->Scroll(0, -1);
    game->Step();
  }
  EXPECT_FLOAT_EQ(cam->orthographicSize, framed + 1.5f) << "out past the limit by one step";

  auto* tint = game::MenuCameraColorScript::Get();
  ASSERT_TRUE(tint && tint->spriteRenderer);
  EXPECT_EQ(tint->spriteRenderer->color.a, 0);
  Back();
  Seconds(0.35f);
  EXPECT_FLOAT_EQ(tint->spriteRenderer->color.a, 1) << "the menu darkens the level";
  const float size = cam->orthographicSize;
  const engine::Vector3 place = cam->transform().position();
  game->Scroll(0, 1);
  game->Step();
  const engine::Vector2 mid = pixel();
  game->SecondaryDown(mid.x, mid.y);
  game->Step();
  game->PointerMove(mid.x + 50, mid.y);
  game->Step();
  game->SecondaryUp(mid.x + 50, mid.y);
  game->Step();
  EXPECT_EQ(cam->orthographicSize, size);
  EXPECT_TRUE(cam->transform().position() == place);
  Click(*Menu().menuButton->GetComponent<engine::Image>());
  Seconds(0.35f);
  EXPECT_FALSE(Menu().IsMenuOpened());
  EXPECT_FLOAT_EQ(tint->spriteRenderer->color.a, 0);
}

// The menu covers the board: a press there moves no tile, and the level does not finish.
TEST_F(FlowTest, PressesOnTheMenuNeverReachTheBoard) {
  Open("c1");
  Back();
  Seconds(0.5f);
  game::TileScript* mover = game->Manager()->Tiles[0].get();
  const engine::Vector3 at = mover->transform().position();
  const engine::Vector2 px = game->ViewportToPixels(game->WorldToViewport(at));
  game->PointerDown(px.x, px.y);
  game->Step();
  game->PointerUp(px.x, px.y);
  Seconds(0.5f);
  EXPECT_FALSE(game->Finished()) << "a click on the tile under the menu finishes the level";
  Back();  // the menu stays open: the game went to the background
  EXPECT_TRUE(game->TakeBackgroundRequest());
}

TEST_F(FlowTest, RestartShowsFromTheFifthLevelOnAtEightTenths) {
  struct Case {
    const char* level;  // c3 has build index 4, c5 build index 6
    bool moved;         // something to take back
    float alpha;
    bool interactable;
  } cases[] = {{"c3", false, 0, false}, {"c5", true, 0.8f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Restart();
    Open(c.level);
    if (c.moved) {
      ASSERT_TRUE(game->Apply(session::Move::Drag("Mover", "+x")));
    }
    Back();
    Seconds(0.5f);
    game::RestartButton& restart = *Menu().restartButton;
    EXPECT_NEAR(restart.alpha(), c.alpha, 1e-4f);
    EXPECT_EQ(restart.interactable(), c.interactable);
  }
  // Restarting builds the level anew.
  engine::Scene* before = engine::SceneManager::GetActiveScene();
  Click(*Menu().restartButton->GetComponent<engine::Image>());
  game->Step(2);
  EXPECT_NE(engine::SceneManager::GetActiveScene(), before);
  ASSERT_TRUE(game->WaitUntilPlayable());
  EXPECT_EQ(Level(), "c5");
  EXPECT_FALSE(Menu().IsMenuOpened());
}

TEST_F(FlowTest, SavedMutesApplyAtTheStartShowDimmedAndToggleBack) {
  engine::Prefs::builtin().SetInt(PrefsConfig::MUTE_STATE, 1);
  Launch();
  EXPECT_TRUE(engine::AudioManager::IsBusMuted("sfx"));
  EXPECT_FALSE(engine::AudioManager::IsMusicMuted());
  Back();
  Seconds(0.5f);
  EXPECT_NEAR(Menu().muteButton->alpha(), 0.4f, 1e-4f);
  EXPECT_NEAR(Menu().muteButtonMusic->alpha(), 1.0f, 1e-4f);

  Click(*Menu().muteButton->GetComponent<engine::Image>());
  Click(*Menu().muteButtonMusic->GetComponent<engine::Image>());
  Seconds(0.3f);
  EXPECT_FALSE(engine::AudioManager::IsBusMuted("sfx"));
  EXPECT_TRUE(engine::AudioManager::IsMusicMuted());
  EXPECT_EQ(engine::Prefs::builtin().GetInt(PrefsConfig::MUTE_STATE, -1), 0);
  EXPECT_EQ(engine::Prefs::builtin().GetInt(PrefsConfig::MUTE_STATE_MUSIC, -1), 1);
  EXPECT_NEAR(Menu().muteButton->alpha(), 1.0f, 1e-4f);
  EXPECT_NEAR(Menu().muteButtonMusic->alpha(), 0.4f, 1e-4f);
  // Closed, the switches hide and take no press.
  Click(*Menu().menuButton->GetComponent<engine::Image>());
  Seconds(0.3f);
  EXPECT_FALSE(Menu().muteButton->interactable());
  EXPECT_NEAR(Menu().muteButton->alpha(), 0, 1e-4f);
  Click(*Menu().muteButton->GetComponent<engine::Image>());
  EXPECT_FALSE(engine::AudioManager::IsBusMuted("sfx"));
}

// c2: symbols A, B and C (C one cell short of B) and two joiners a cell apart. Three symbols
// and two joiners blink 0.2 s apart, their tones climbing 1, 1.25, 1.5, 1.75, 2.
TEST_F(FlowTest, AFinishedLevelBlinksInOrderWithRisingPitchThenTheNextLevelLoads) {
  Open("c2");
  ASSERT_TRUE(game->Apply(session::Move::Drag("C", "-x")));
  audio->played.clear();
  ASSERT_TRUE(game->Apply(session::Move::Drag("Mover", "+x")));
  ASSERT_TRUE(game->Finished());
  // When each blink tone sounded, by pitch (each joiner's two pieces sound together).
  std::map<float, float> toneAt;
  size_t seen = 0;
  for (int frame = 0; frame < 60; ++frame) {
    for (; seen < audio->played.size(); ++seen) {
      const engine::CuePlay& p = audio->played[seen];
      if (p.cue == "VIRRA_SYMBOLS_OK" && p.volume == 1.0f && !toneAt.count(p.pitch))
        toneAt[p.pitch] = engine::Time::time();
    }
    game->Step();
  }
  ASSERT_EQ(toneAt.size(), 5u);
  const float pitches[] = {1, 1.25f, 1.5f, 1.75f, 2};
  const float finishAt = toneAt.begin()->second;
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(toneAt.count(pitches[i])) << "no tone at pitch " << pitches[i];
    EXPECT_NEAR(toneAt[pitches[i]] - finishAt, 0.2f * static_cast<float>(i), 1.5f / 60);
  }
  EXPECT_EQ(Plays("VIRRA_LEVEL_FINISH_NEW", 0.4f, 1), 1);
  EXPECT_EQ(Plays("ANIMATE_LEVEL_VICTORY", 0.3f, 1), 1);
  EXPECT_EQ(Plays("VIRRA_ANIMATE_OUT", 0.4f, 1), 1) << "the figure leaves after a second";

  EXPECT_EQ(Level(), "c2");
  Seconds(4.0f);
  EXPECT_EQ(Level(), "c3") << "the next level, 3.5 s after the figure left";
  EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::LEVEL_PROGRESS, 0), 2);
  EXPECT_TRUE(engine::LevelSelect::IsCompleted("c2"));
}

// The chain has no "1x": after its last level play starts over at its first.
TEST_F(FlowTest, AfterTheLastLevelPlayStartsOverAtTheFirst) {
  Open("c7");
  ASSERT_TRUE(game->Apply(session::Move::Click("Mover")));
  ASSERT_TRUE(game->Finished());
  ASSERT_TRUE(game->WaitUntilPlayable());
  EXPECT_EQ(Level(), "c1");
  EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::LEVEL_PROGRESS, 0), 7);
}

TEST_F(FlowTest, TheThirdRatePromptAsksOnceWhenNinetyLevelsAreDone) {
  struct Case {
    int progress;
    int reviews;  // after two starts of the level
  } cases[] = {{89, 0}, {90, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    Restart();
    engine::Prefs::file().SetInt(PrefsConfig::LEVEL_PROGRESS, c.progress);
    Open("c6");
    Open("c6");
    EXPECT_EQ(platform->reviews, c.reviews);
    EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::RATE_APP_SHOW_3, 0), c.reviews);
  }
}

// The gap between a finish and the next level's arrival is measured on the platform's clock:
// ten seconds or more (the game was away) switches the movable areas' ripple off for good.
TEST_F(FlowTest, ALongGapBetweenTwoLevelsIsRemembered) {
  struct Case {
    double away;
    int flag;
  } cases[] = {{5, 0}, {11, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    Restart();
    Open("c1");
    ASSERT_TRUE(game->Apply(session::Move::Click("Mover")));
    ASSERT_TRUE(game->Finished());
    Seconds(1.5f);  // the figure has started to leave
    platform->now += c.away;
    ASSERT_TRUE(game->WaitUntilPlayable());
    EXPECT_EQ(Level(), "c2");
    EXPECT_EQ(engine::Prefs::file().GetInt(PrefsConfig::OVERRIDE_LEVEL_IN_ANIMATION, 0), c.flag);
  }
}

TEST_F(FlowTest, TheGameSavesWhenTheSystemMayTakeItAway) {
  Launch();
  const std::filesystem::path save = engine::Prefs::file().path();
  struct Case {
    const char* what;
    std::function<void()> event;
  } cases[] = {
      {"focus lost", [&] { game->FocusChanged(false); }},
      {"focus back", [&] { game->FocusChanged(true); }},
      {"paused", [&] { game->SetPaused(true); }},
      {"resumed", [&] { game->SetPaused(false); }},
      {"quitting", [&] { game->Quit(); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(save);
    engine::Prefs::file().SetInt("probe", ++n);
    c.event();
    ASSERT_TRUE(std::filesystem::exists(save));
    engine::Prefs::file().Load();
    EXPECT_EQ(engine::Prefs::file().GetInt("probe", 0), n);
  }
}

// A level file broken after the game was built: its icon must not leave the game frozen on the
// level-select screen (time stopped, every icon refusing clicks).
TEST_F(FlowTest, AnIconWhoseLevelCannotBeBuiltLeavesTheMenuUsable) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "flow_broken";
  std::filesystem::remove_all(folder);
  std::filesystem::copy(tests::DataPath("/chain"), folder);
  {
    std::ofstream broken(folder / "c3.json", std::ios::trunc);
    broken << "{\"name\": \"c3\", \"boards\": 7}";
  }
  game.reset();
  session::SessionOptions options;
  options.levelsFolder = folder;
  options.services = platform;
  game = std::make_unique<Session>(options);
  engine::Prefs::file().SetInt(PrefsConfig::LEVEL_PROGRESS, 3);
  Launch();
  Back();
  Seconds(0.5f);
  Click(*Icon("c3")->tile);
  Seconds(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(game::LoadLevelInitScript::Get()->clickHandled);
  EXPECT_TRUE(Menu().IsMenuOpened()) << "the player picks another level";
  Click(*Icon("c2")->tile);
  ASSERT_TRUE(game->WaitUntilPlayable());
  EXPECT_EQ(Level(), "c2");
  EXPECT_FALSE(Menu().IsMenuOpened());
  std::filesystem::remove_all(folder);
}

// What the player did reaches the disk: a relaunch on the same folder starts where they were.
TEST_F(FlowTest, ProgressAndMutesSurviveQuittingAndRelaunching) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "flow_relaunch";
  std::filesystem::remove_all(folder);
  LaunchOn(folder);
  Open("c2");
  Back();
  Seconds(0.5f);
  Click(*Menu().muteButton->GetComponent<engine::Image>());
  Click(*Menu().menuButton->GetComponent<engine::Image>());
  Seconds(0.5f);
  ASSERT_TRUE(game->Apply(session::Move::Drag("C", "-x")));
  ASSERT_TRUE(game->Apply(session::Move::Drag("Mover", "+x")));
  Seconds(5);
  ASSERT_EQ(Level(), "c3");
  game->Quit();

  LaunchOn(folder);
  Launch();
  EXPECT_EQ(Level(), "c3");
  EXPECT_TRUE(engine::LevelSelect::IsCompleted("c2"));
  EXPECT_FALSE(engine::LevelSelect::IsLocked("c3"));
  EXPECT_TRUE(engine::AudioManager::IsBusMuted("sfx"));
  game.reset();
  std::filesystem::remove_all(folder);
}

// A setting the player toggles in the menu is written at once, one save of the settings a
// toggle (the progress file is left alone): a crash right after it (no quit, no pause, no finish)
// keeps the player's choice.
TEST_F(FlowTest, ASettingToggledInTheMenuSurvivesACrash) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "flow_toggle_crash";
  std::filesystem::remove_all(folder);
  LaunchOn(folder);
  Open("c2");
  Back();
  Seconds(0.5f);
  const bool savingBefore = Menu().batterySaver->isBatterySave;
  game::UIButtonScript* toggles[] = {Menu().muteButton.get(), Menu().muteButtonMusic.get(),
                                     Menu().batterySaver.get()};
  for (game::UIButtonScript* b : toggles) {
    SCOPED_TRACE(b->gameObject().name());
    std::map<std::string, int> before = platform->writes;
    Click(*b->GetComponent<engine::Image>());
    Seconds(0.3f);
    std::map<std::string, int> after = platform->writes;
    EXPECT_EQ(after["settings.json"] - before["settings.json"], 1);
    EXPECT_EQ(after["saveData.txt"], before["saveData.txt"])
        << "a toggle writes the settings alone";
  }
  game.reset();  // a crash: nothing more is written

  LaunchOn(folder);
  Launch();
  EXPECT_TRUE(engine::AudioManager::IsBusMuted("sfx"));
  EXPECT_EQ(engine::Prefs::builtin().GetInt(PrefsConfig::MUTE_STATE_MUSIC, 0), 1);
  EXPECT_EQ(engine::Prefs::builtin().GetInt(PrefsConfig::BATTERY_SAVE_STATE, -1),
            savingBefore ? 0 : 1);
  game.reset();
  std::filesystem::remove_all(folder);
}

// The level the player opens is written down as it starts, in one write of the progress file:
// a crash in it (no quit, no pause, no finish) starts the next launch on it, not on the level
// before. Opening it again writes nothing.
TEST_F(FlowTest, TheLevelInPlayIsWhereTheGameStartsAfterACrash) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "flow_level_crash";
  std::filesystem::remove_all(folder);
  LaunchOn(folder);
  Open("c2");
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open == 0 ? "opened" : "opened again");
    const int before = platform->writes["saveData.txt"];
    Open("c4");
    EXPECT_EQ(platform->writes["saveData.txt"] - before, open == 0 ? 1 : 0);
  }
  game.reset();  // a crash: nothing more is written

  LaunchOn(folder);
  Launch();
  EXPECT_EQ(Level(), "c4");
  game.reset();
  std::filesystem::remove_all(folder);
}

// The logo and the splash measure the display's rate, not the game's fixed 60 steps a second:
// a slow device must be seen as slow by the quality manager.
TEST_F(FlowTest, TheLogoAndSplashMeasureTheDisplaysFrameRate) {
  struct Case {
    int hz;
  } cases[] = {{25}, {120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    Restart();
    ASSERT_TRUE(game->StartGame().ok());
    for (int i = 0; i < 10 * c.hz && Level() == content::kLogoSceneName; ++i)
      game->Frame(1.0 / c.hz);
    ASSERT_NE(Level(), content::kLogoSceneName) << "the splash never ended";
    // Truncated: 1 / (1 / 120) in floats is a hair under 120.
    EXPECT_NEAR(engine::Prefs::builtin().GetInt(PrefsConfig::ANDROID_FPS_MAX, 0), c.hz, 1);
    EXPECT_NEAR(engine::Prefs::builtin().GetInt(PrefsConfig::ANDROID_FPS_MIN, 0), c.hz, 1);
  }
}

// Undo and restart show dimmed and take no press while they have nothing to take back: at the
// level's start, once everything is undone and after a restart; the first move lights them.
TEST_F(FlowTest, UndoAndRestartAreDimmedWhileThereIsNothingToTakeBack) {
  Open("c5");     // restart shows from this level on; the mover's symbol meets the block's two
  Seconds(0.5f);  // cells on
  game::UIButtonScript* undo = nullptr;
  game::UIButtonScript* hint = nullptr;
  for (const auto& b : Menu().barButtons) {
    if (b->gameObject().name() == "UndoButton") undo = b.get();
    if (b->gameObject().name() == "HintButton") hint = b.get();
  }
  ASSERT_TRUE(undo && hint);
  game::UIButtonScript* restart = Menu().restartButton.get();
  auto press = [&](game::UIButtonScript* b) {
    Click(*b->GetComponent<engine::Image>());
    Seconds(0.5f);
  };
  auto toggleMenu = [&] {
    Click(*Menu().menuButton->GetComponent<engine::Image>());
    Seconds(0.5f);
  };
  auto expectShown = [](game::UIButtonScript* b, bool lit) {
    SCOPED_TRACE(b->gameObject().name());
    EXPECT_EQ(b->interactable(), lit);
    EXPECT_NEAR(b->alpha(), lit ? 0.8f : 0.8f * game::UIButtonScript::kDimmedShare, 0.01f);
  };
  // Undo and the hint show beside the menu button, restart in the open menu, which undo and the
  // hint leave to it; they come back as they were when it closes.
  auto expectLit = [&](bool lit, const char* when) {
    SCOPED_TRACE(when);
    expectShown(undo, lit);
    expectShown(hint, true);
    toggleMenu();
    expectShown(restart, lit);
    for (game::UIButtonScript* b : {undo, hint}) {
      SCOPED_TRACE(b->gameObject().name() + " with the menu open");
      EXPECT_FALSE(b->interactable());
      EXPECT_NEAR(b->alpha(), 0, 0.01f);
    }
    toggleMenu();
    expectShown(undo, lit);
    expectShown(hint, true);
  };
  const std::string start = game->StateKey();
  expectLit(false, "at the start");

  const size_t cues = audio->played.size();
  press(undo);
  EXPECT_EQ(game->StateKey(), start);
  EXPECT_EQ(audio->played.size(), cues) << "an inert button makes no sound";
  EXPECT_FALSE(game->CanRedo()) << "nothing was undone";
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  toggleMenu();
  press(restart);
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), scene) << "nothing to restart";
  toggleMenu();

  ASSERT_TRUE(game->Apply(session::Move::Drag("Mover", "+x")));
  Seconds(0.5f);
  expectLit(true, "after a move");
  // With the menu open, neither a press where undo stood nor its key reaches the board.
  const std::string moved = game->StateKey();
  toggleMenu();
  press(undo);
  game->KeyDown(engine::Key::Z);
  Seconds(0.5f);
  game->KeyUp(engine::Key::Z);
  EXPECT_EQ(game->StateKey(), moved);
  toggleMenu();
  press(undo);
  EXPECT_EQ(game->StateKey(), start);
  expectLit(false, "after undoing everything");

  ASSERT_TRUE(game->Apply(session::Move::Drag("Mover", "+x")));
  Seconds(0.5f);
  toggleMenu();
  press(restart);
  ASSERT_TRUE(game->WaitUntilPlayable());
  EXPECT_NE(engine::SceneManager::GetActiveScene(), scene);
  EXPECT_EQ(game->StateKey(), start);
  expectLit(false, "after a restart");
  for (const std::string& broken : content::CheckBoard()) ADD_FAILURE() << broken;
}

// A level picked from the open menu brings undo and the hint back with it, undo dimmed on the
// fresh board, the hint lit; both take presses again.
TEST_F(FlowTest, ALevelPickedFromTheMenuBringsUndoAndTheHintBack) {
  engine::Prefs::file().SetInt(PrefsConfig::LEVEL_PROGRESS, 3);
  Launch();
  Seconds(0.5f);
  std::vector<game::UIButtonScript*> bar;
  for (const auto& b : Menu().barButtons) bar.push_back(b.get());
  ASSERT_EQ(bar.size(), 2u);
  Back();
  Seconds(0.5f);
  ASSERT_TRUE(Menu().IsMenuOpened());
  for (game::UIButtonScript* b : bar) EXPECT_FALSE(b->interactable()) << b->gameObject().name();
  Click(*Icon("c2")->tile);
  ASSERT_TRUE(game->WaitUntilPlayable());
  Seconds(0.5f);
  ASSERT_EQ(Level(), "c2");
  ASSERT_FALSE(Menu().IsMenuOpened());
  for (game::UIButtonScript* b : bar) {
    SCOPED_TRACE(b->gameObject().name());
    const bool undo = b->gameObject().name() == "UndoButton";
    EXPECT_EQ(b->interactable(), !undo);
    EXPECT_NEAR(b->alpha(), undo ? 0.8f * game::UIButtonScript::kDimmedShare : 0.8f, 0.01f);
  }
}

// A first launch straight into a level measures no frame rate, so it must not decide the battery
// saver for good: the next start through the logo measures the display and decides from that.
TEST_F(FlowTest, OnlyAStartThatMeasuresTheDisplayDecidesTheFirstBatterySaver) {
  struct Case {
    int hz;
    int stored;
    bool highQuality;
  } cases[] = {{60, 0, true}, {20, 1, false}};
  // Each launch is a world of its own, with its own stores.
  auto saved = [](const char* key) { return engine::Prefs::builtin().HasKey(key); };
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "flow_first_saver";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    std::filesystem::remove_all(folder);
    LaunchOn(folder);
    Open("c5");
    EXPECT_FALSE(saved(PrefsConfig::BATTERY_SAVE_STATE)) << "decided without a rate";
    EXPECT_FALSE(game::QualityManager::Get()->isHighQuality);
    // The menu's switch shows what runs.
    Back();
    Seconds(0.5f);
    game::BatterySaverScript& saver = *Menu().batterySaver;
    EXPECT_TRUE(saver.isBatterySave);
    game->Quit();

    LaunchOn(folder);
    ASSERT_FALSE(saved(PrefsConfig::BATTERY_SAVE_STATE));
    ASSERT_TRUE(game->StartGame().ok());
    for (int i = 0; i < 10 * c.hz && Level() == content::kLogoSceneName; ++i)
      game->Frame(1.0 / c.hz);
    ASSERT_TRUE(game->WaitUntilPlayable());
    EXPECT_EQ(engine::Prefs::builtin().GetInt(PrefsConfig::BATTERY_SAVE_STATE, -1), c.stored);
    EXPECT_EQ(game::QualityManager::Get()->isHighQuality, c.highQuality);
    game->Quit();
  }
  game.reset();
  std::filesystem::remove_all(folder);
}

// The open menu's buttons and the level number never run into each other, on an upright phone
// or a desktop, whatever buttons the bar beside the menu button holds; undo and the hint sit in
// the bottom corners, in the thumb's reach, and stay there when the screen turns.
TEST_F(FlowTest, TheLevelNumberClearsEveryButtonOfTheTopRow) {
  Open("c5");
  Back();
  Seconds(0.5f);
  struct Rect {
    float x, y, w, h;
    bool Clears(const Rect& o) const {
      return x >= o.x + o.w || x + w <= o.x || y >= o.y + o.h || y + h <= o.y;
    }
  };
  auto rectOf = [](const engine::UIElement& e) {
    Rect r;
    e.ScreenRect(r.x, r.y, r.w, r.h);
    return r;
  };
  struct Case {
    int width, height;
    bool upright;
  } cases[] = {{720, 1280, true},  {390, 844, true},   {1170, 2532, true},
               {1170, 2533, true}, {1280, 720, false}, {720, 1280, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    game->Resize(c.width, c.height, 96);
    game->Step();
    const Rect number = rectOf(*Menu().levelNumberScript->text);
    std::vector<const game::UIButtonScript*> shown{
        Menu().menuButton.get(), Menu().restartButton.get(), Menu().batterySaver.get(),
        Menu().muteButton.get(), Menu().muteButtonMusic.get()};
    for (const auto& b : Menu().barButtons) shown.push_back(b.get());
    for (const game::UIButtonScript* b : shown) {
      ASSERT_NE(b, nullptr);
      SCOPED_TRACE(b->gameObject().name());
      const Rect r = rectOf(*b->GetComponent<engine::Image>());
      EXPECT_TRUE(r.Clears(number)) << "under the level number";
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= c.width && r.y + r.h <= c.height);
      // The icon moves with its hit area.
      const Rect icon = rectOf(
          *b->GetComponentInChildren<game::InnerImageScript>()->GetComponent<engine::Image>());
      EXPECT_TRUE(icon.x == r.x && icon.y == r.y);
      for (const game::UIButtonScript* other : shown) {
        if (other == b) continue;
        EXPECT_TRUE(r.Clears(rectOf(*other->GetComponent<engine::Image>())))
            << "runs into " << other->gameObject().name();
      }
    }
    EXPECT_GE(number.x, 0);
    for (const auto& b : Menu().barButtons) {
      SCOPED_TRACE(b->gameObject().name());
      const Rect r = rectOf(*b->GetComponent<engine::Image>());
      EXPECT_LE(r.y + r.h, (c.upright ? 0.15f : 0.3f) * c.height) << "out of the thumb's reach";
      EXPECT_TRUE(r.x + r.w <= 0.25f * c.width || r.x >= 0.75f * c.width) << "not in a corner";
    }
  }
}

}  // namespace
