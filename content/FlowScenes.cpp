/*
 * Builds the objects of the logo, boot and root scenes in code: cameras, pictures, the menu and
 * the level-select screen. Small helpers create one object or UI component each, and the Build
 * functions place them and hand the results to the game scripts through their public fields. Those
 * scripts are wired to what is stored here, so a piece that is created but not assigned stays
 * unknown to its owner. Positions are an anchor, a pivot and an offset in reference pixels, with y
 * pointing up; overlaps are settled by sorting order alone.
 */
#include "content/FlowScenes.h"

#include "content/UiSprites.h"
#include "engine/Camera.h"
#include "engine/LevelSelect.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "game/flow/ActionButton.h"
#include "game/flow/BatterySaverScript.h"
#include "game/flow/BootstrapScript.h"
#include "game/flow/ExitButton.h"
#include "game/flow/InnerImageScript.h"
#include "game/flow/LevelIconScript.h"
#include "game/flow/LevelNumberScript.h"
#include "game/flow/LevelSelectIcon.h"
#include "game/flow/LevelSelectScreen.h"
#include "game/flow/LoadLevelInitScript.h"
#include "game/flow/LogoSceneScript.h"
#include "game/flow/MenuButton.h"
#include "game/flow/MuteButtonMusic.h"
#include "game/flow/NextLevelButton.h"
#include "game/flow/PreviousLevelButton.h"
#include "game/flow/RestartButton.h"
#include "game/flow/SaveListener.h"
#include "game/flow/SplashScreenScript.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Sizes in reference pixels (a 1080-pixel short side).
constexpr float kButtonSize = 124;
constexpr float kBarMargin = 28;
// Between neighbours in the top bar: a slot is 124 + 18 = 142 pixels wide.
constexpr float kBarGap = 18;
// Between neighbours in the bottom row, where a slot is 124 + 30 = 154 pixels wide.
constexpr float kRowGap = 30;
constexpr float kRowBottom = 70;
constexpr float kThumbMargin = 56;  // above the bottom edge's gesture strip
// Drawing order: the board, the level-select screen (100-120), the menu (200).
constexpr int kMenuOrder = 200;
// The parts of the screen add to this: frame 9, level tile 10, number 11, badge 12, bands 20, page
// arrows 21. The highest is 121, which stays under the menu and its icons at 200 and 201.
constexpr int kScreenOrder = 100;
// Slightly see-through. The bands that cover scrolled icons take this colour but raise alpha to 1.
const Color kScreenColor{0.07f, 0.08f, 0.13f, 0.97f};
const Color kLogoBackground{0.07f, 0.08f, 0.13f, 1};

engine::Sprite* Sprite(const char* path) {
  return engine::Resources::LoadSprite(path);
}

GameObject* Child(const std::string& name, engine::Transform& parent) {
  return GameObject::Create(name, &parent);
}

// Pivot, alignment and colour keep the component's defaults; a caller that needs others sets them
// on the returned text.
engine::Text* AddText(GameObject& go, const std::string& text, float fontSize, Vector2 anchor,
                      Vector2 offset, Vector2 size, int order) {
  auto* t = go.AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->anchor = anchor;
  t->offset = offset;
  t->size = size;
  t->sortingOrder = order;
  return t;
}

engine::Image* AddImage(GameObject& go, engine::Sprite* sprite, Vector2 anchor, Vector2 pivot,
                        Vector2 offset, Vector2 size, int order) {
  auto* img = go.AddComponent<engine::Image>();
  img->sprite = sprite;
  img->anchor = anchor;
  img->pivot = pivot;
  img->offset = offset;
  img->size = size;
  img->sortingOrder = order;
  return img;
}

// A button of the row at the bottom of the open menu; `slot` counts from the row's centre.
GameObject* RowButton(engine::Transform& parent, const std::string& name, const char* icon,
                      float slot) {
  GameObject* go = MakeMenuButtonObject(parent, name, icon);
  // Slot 0 is centred on the screen, -1 lies 154 pixels to the left and 2 lies 308 to the right.
  PlaceButton(*go, {0.5f, 0}, {0.5f, 0}, {slot * (kButtonSize + kRowGap), kRowBottom});
  return go;
}

// Every button made here ends up in a field of the one UIScript on the root, or is created through
// it by AddBarButton. The scripts are added after the button object is complete, with its images
// and Button in place.
void BuildMenu(engine::Scene& scene) {
  GameObject* root = scene.CreateObject("UI");
  auto* ui = root->AddComponent<game::UIScript>();
  engine::Transform& t = root->transform();

  GameObject* menu = MakeMenuButtonObject(t, "MenuButton", ui_sprite::kMenu);
  // The first slot: 28 pixels in from the left and from the top.
  PlaceInBar(*menu, 0);
  ui->menuButton = menu->AddComponent<game::MenuButton>();
  // With it, undo and the hint: what runs the game gives them their actions. They sit in the
  // bottom corners, where a thumb reaches on a phone held either way, and where the boards,
  // framed in the middle, leave the screen empty.
  auto inThumbReach = [](game::UIButtonScript& b, float side) {
    // `side` serves as the x of both anchor and pivot: 0 is the left edge, 1 the right. The sign
    // of the margin flips with it, so the offset is +28 on the left and -28 on the right, inwards
    // both times.
    PlaceButton(b.gameObject(), {side, 0}, {side, 0},
                {(side > 0 ? -1.0f : 1.0f) * kBarMargin, kThumbMargin});
  };
  inThumbReach(*AddBarButton<game::ActionButton>(*ui, "UndoButton", ui_sprite::kUndo), 0);
  inThumbReach(*AddBarButton<game::ActionButton>(*ui, "HintButton", ui_sprite::kHint), 1);

  // Restart (from the fifth level on) in the top right corner, across from the menu button.
  GameObject* restart = MakeMenuButtonObject(t, "RestartButton", ui_sprite::kRestart);
  // With the pivot in the same corner as the anchor, the button's own corner sits 28 pixels inside
  // the screen's, whatever the button's size.
  PlaceButton(*restart, {1, 1}, {1, 1}, {-kBarMargin, -kBarMargin});
  ui->restartButton = restart->AddComponent<game::RestartButton>();
  // The row of the open menu: battery saver, sound, music.
  auto* battery = RowButton(t, "BatterySaver", ui_sprite::kQualityHigh, -1)
                      ->AddComponent<game::BatterySaverScript>();
  // The "on" sprite is the one the button was just created with; the script needs both to switch.
  // Sound and music below follow the same pattern.
  battery->hqIconOn = Sprite(ui_sprite::kQualityHigh);
  battery->hqIconOff = Sprite(ui_sprite::kBatterySaver);
  ui->batterySaver = battery;
  auto* sound =
      RowButton(t, "MuteButton", ui_sprite::kSoundOn, 0)->AddComponent<game::MuteButton>();
  sound->iconOn = Sprite(ui_sprite::kSoundOn);
  sound->iconOff = Sprite(ui_sprite::kSoundOff);
  ui->muteButton = sound;
  auto* music = RowButton(t, "MuteButtonMusic", ui_sprite::kMusicOn, 1)
                    ->AddComponent<game::MuteButtonMusic>();
  music->iconOn = Sprite(ui_sprite::kMusicOn);
  music->iconOff = Sprite(ui_sprite::kMusicOff);
  ui->muteButtonMusic = music;
  // The row runs over slots -1 to 2, so its middle lies right of the screen's: centres at -154, 0,
  // 154 and 308.
  ui->exitButton =
      RowButton(t, "ExitButton", ui_sprite::kExit, 2)->AddComponent<game::ExitButton>();

  // Under the bar by the menu button, which grows to its right (undo, hint) and leaves no room
  // for the number on an upright phone.
  GameObject* number = Child("LevelNumber", t);
  // The offset is -(28 + 124 + 48) = -200. With the pivot set to mid-height below, the 80-pixel
  // box spans 160 to 240 under the top edge, while the bar's buttons end at 152.
  engine::Text* numberText =
      AddText(*number, "LEVEL: ", 64, {0, 1}, {kBarMargin, -(kBarMargin + kButtonSize + 48)},
              {560, 80}, kMenuOrder);
  // The left edge of the box, not its centre, has to sit on the margin; with left alignment the
  // text then starts there for one digit or three.
  numberText->pivot = {0, 0.5f};
  numberText->align = engine::TextAlign::LEFT;
  ui->levelNumberScript = number->AddComponent<game::LevelNumberScript>();

  auto beside = [&](const std::string& name, const char* icon, float side) {
    GameObject* go = MakeMenuButtonObject(t, name, icon);
    // The centre is 280 + 62 = 342 pixels from the middle of the screen, so 280 pixels stay free
    // on either side of it. `side` is -1 for left and 1 for right.
    PlaceButton(*go, {0.5f, 1}, {0.5f, 1}, {side * (280 + kButtonSize / 2), -kBarMargin});
    return go;
  };
  ui->previousLevelButton = beside("PreviousLevelButton", ui_sprite::kPrevious, -1)
                                ->AddComponent<game::PreviousLevelButton>();
  ui->nextLevelButton =
      beside("NextLevelButton", ui_sprite::kNext, 1)->AddComponent<game::NextLevelButton>();
}

// A root object whose UIGroup holds the images and texts added below it, so that a picture can be
// switched on or off as one.
GameObject* Picture(engine::Scene& scene, const std::string& name) {
  GameObject* go = scene.CreateObject(name);
  go->AddComponent<engine::UIGroup>();
  return go;
}

}  // namespace

// Two images of equal size and place: the clear one on the button object and the icon on a child,
// one step higher in drawing order. Both start in the top left corner; the caller moves them with
// PlaceButton or PlaceInBar.
GameObject* MakeMenuButtonObject(engine::Transform& parent, const std::string& name,
                                 const std::string& iconPath) {
  GameObject* go = Child(name, parent);
  // The hit area: invisible; it takes the pointer while the button can be pressed.
  engine::Image* hit =
      AddImage(*go, nullptr, {0, 1}, {0, 1}, {0, 0}, {kButtonSize, kButtonSize}, kMenuOrder);
  hit->color.a = 0;
  go->AddComponent<engine::Button>();
  GameObject* icon = Child("Icon", go->transform());
  engine::Image* inner = AddImage(*icon, engine::Resources::LoadSprite(iconPath), {0, 1}, {0, 1},
                                  {0, 0}, {kButtonSize, kButtonSize}, kMenuOrder + 1);
  // The icon lies over the hit area and would otherwise catch the pointer before it.
  inner->raycastTarget = false;
  icon->AddComponent<game::InnerImageScript>();
  return go;
}

void PlaceButton(GameObject& button, Vector2 anchor, Vector2 pivot, Vector2 offset) {
  // The hit area and the icon over it.
  for (engine::Image* img : button.GetComponentsInChildren<engine::Image>(true)) {
    // Each image carries its own anchor and offset, so moving only the parent's would leave the
    // icon behind. Size and drawing order are kept.
    img->anchor = anchor;
    img->pivot = pivot;
    img->offset = offset;
  }
}

// Slots count from the left, starting at 0: slot 1 begins at 28 + 142 = 170 pixels.
void PlaceInBar(GameObject& button, int slot) {
  PlaceButton(button, {0, 1}, {0, 1},
              {kBarMargin + static_cast<float>(slot) * (kButtonSize + kBarGap), -kBarMargin});
}

// Two pictures share the scene: the logo, active from the start, and the splash, which is switched
// off at the end and handed to the logo's script to show.
void BuildLogoScene(engine::Scene& scene) {
  GameObject* cam = scene.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>()->backgroundColor = kLogoBackground;

  GameObject* logo = Picture(scene, "Logo");
  AddImage(*Child("Mark", logo->transform()), Sprite(ui_sprite::kLogo), {0.5f, 0.5f}, {0.5f, 0.5f},
           {0, 40}, {300, 300}, 10);
  AddText(*Child("Studio", logo->transform()), "a small studio", 44, {0.5f, 0.5f}, {0, -170},
          {700, 80}, 10);
  // Kept for the end of the function: its `showAfter` needs the splash, which does not exist yet.
  auto* logoScript = logo->AddComponent<game::LogoSceneScript>();

  GameObject* splash = Picture(scene, "Splash");
  AddImage(*Child("Emblem", splash->transform()), Sprite(ui_sprite::kEmblem), {0.5f, 0.5f},
           {0.5f, 0.5f}, {0, 110}, {380, 380}, 10);
  AddText(*Child("Title", splash->transform()), "TILEFOLD", 112, {0.5f, 0.5f}, {0, -160},
          {900, 140}, 10);
  AddText(*Child("Tagline", splash->transform()), "slide, roll and connect", 40, {0.5f, 0.5f},
          {0, -250}, {900, 70}, 10)
      ->color = Color(0.7f, 0.74f, 0.85f, 1);
  splash->AddComponent<game::SplashScreenScript>();
  // The splash waits for the logo.
  splash->SetActive(false);
  logoScript->showAfter = splash;
}

void BuildBootScene(engine::Scene& scene) {
  // The menu first: the boot object hides its button when it is created.
  BuildMenu(scene);
  scene.CreateObject("SaveListener")->AddComponent<game::SaveListener>();
  scene.CreateObject("Bootstrap")->AddComponent<game::BootstrapScript>();
}

// Creates the loader object with its 2D camera, then the level-select screen: background, one icon
// for each level, the two bands and the two page arrows. The screen script collects references to
// all of these parts.
void BuildRootScene(engine::Scene& scene) {
  // The object names come from constants of the game classes, here and for the camera and the
  // screen root, so a rename there carries over.
  GameObject* init = scene.CreateObject(game::BootstrapScript::kInitRootName);
  init->AddComponent<game::LoadLevelInitScript>();
  GameObject* cam2d = Child(game::LoadLevelInitScript::kCamera2DName, init->transform());
  auto* cam = cam2d->AddComponent<engine::Camera>();
  cam->backgroundColor = kScreenColor;
  // The camera starts switched off and at the screen's hidden height, so it draws nothing until
  // something enables it.
  cam->SetEnabled(false);
  cam2d->transform().SetLocalPosition({0, game::LevelSelectScreen::kHiddenCameraY, 0});

  GameObject* root = scene.CreateObject(game::LoadLevelInitScript::kLevelSelectRootName);
  root->AddComponent<engine::UIGroup>();
  auto* screen = root->AddComponent<game::LevelSelectScreen>();
  screen->background = AddImage(*Child("Background", root->transform()), nullptr, {0.5f, 0},
                                {0.5f, 0}, {0, 0}, {100, 100}, kScreenOrder);
  screen->background->color = kScreenColor;
  GameObject* list = Child("List", root->transform());
  // A group of its own holding only the level icons. The background, bands and arrows hang on the
  // root beside it, so moving the list leaves them in place.
  screen->list = list->AddComponent<engine::UIGroup>();
  // With five names, indices 2 and 3 are levels. With fewer than four there are no icons, and
  // writing the loop's test as i + 1 < size avoids the wrap-around that size - 1 would have on an
  // empty list.
  const std::vector<std::string>& names = engine::LevelSelect::levels();
  // The levels sit between the boot scene (index 1) and the root scene (the last).
  for (size_t i = 2; i + 1 < names.size(); ++i) {
    // Every icon starts at the same spot, top centre with no offset; no position in the grid is
    // worked out here.
    GameObject* go = Child("Level_" + names[i], list->transform());
    engine::Image* tile =
        AddImage(*go, Sprite(ui_sprite::kLevelTile), {0.5f, 1}, {0.5f, 0.5f}, {0, 0},
                 {game::LevelSelectScreen::kIconSize, game::LevelSelectScreen::kIconSize},
                 kScreenOrder + 10);
    go->AddComponent<engine::Button>();
    go->AddComponent<game::LevelIconScript>();
    auto* icon = go->AddComponent<game::LevelSelectIcon>();
    icon->tile = tile;
    icon->levelName = names[i];
    // Index 2 is shown as level 1. The name in `levelName` stays the key to the scene; the number
    // is only text.
    icon->number = AddText(*Child("Number", go->transform()), std::to_string(i - 1), 60, {0.5f, 1},
                           {0, 0}, {150, 150}, kScreenOrder + 11);
    // Starts without a sprite. The icon script holds the lock and the check mark, assigned below,
    // as the two it can show here.
    icon->badge = AddImage(*Child("Badge", go->transform()), nullptr, {0.5f, 1}, {0.5f, 0.5f},
                           {0, 0}, {54, 54}, kScreenOrder + 12);
    // The badge covers part of the tile, whose Button must still get the tap.
    icon->badge->raycastTarget = false;
    // At order 109 the frame lies under the tile at 110, so it shows only where it reaches beyond
    // the tile.
    icon->frame = AddImage(*Child("Frame", go->transform()), Sprite(ui_sprite::kLevelFrame),
                           {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {174, 174}, kScreenOrder + 9);
    icon->frame->raycastTarget = false;
    icon->lockedBadge = Sprite(ui_sprite::kLock);
    icon->completedBadge = Sprite(ui_sprite::kCheck);
    // Filled in level order: the first entry is level 1.
    screen->icons.emplace_back(icon);
  }
  // Bands over the scrolled list, under the level number and the menu's row.
  auto band = [&](const char* name) {
    // Order 120 is above every part of an icon (at most 112), so icons scrolled to the edge vanish
    // beneath the band.
    engine::Image* img = AddImage(*Child(name, root->transform()), nullptr, {0.5f, 1}, {0.5f, 1},
                                  {0, 0}, {100, 100}, kScreenOrder + 20);
    img->color = kScreenColor;
    // At the screen colour's alpha of 0.97 the icons would shimmer through.
    img->color.a = 1;
    return img;
  };
  screen->topBand = band("TopBand");
  screen->bottomBand = band("BottomBand");
  auto more = [&](const char* name, const char* sprite) {
    // One step above the bands, which would otherwise hide the arrows.
    engine::Image* img = AddImage(*Child(name, root->transform()), Sprite(sprite), {0.5f, 1},
                                  {0.5f, 0.5f}, {0, 0}, {90, 90}, kScreenOrder + 21);
    img->color = Color(0.6f, 0.64f, 0.76f, 1);
    return img;
  };
  screen->moreAbove = more("MoreAbove", ui_sprite::kMoreAbove);
  screen->moreBelow = more("MoreBelow", ui_sprite::kMoreBelow);
  // A tap on one turns a page that way.
  engine::Ref<game::LevelSelectScreen> pager = screen;
  // The handler runs long after this function has returned, so it keeps its own copy of the Ref
  // and tests it before each use. -1 turns back to earlier levels, 1 in the handler below turns
  // onward.
  screen->moreAbove->gameObject().AddComponent<engine::Button>()->onClick = [pager] {
    if (pager) pager->TurnPage(-1);
  };
  screen->moreBelow->gameObject().AddComponent<engine::Button>()->onClick = [pager] {
    if (pager) pager->TurnPage(1);
  };
}

}  // namespace content
