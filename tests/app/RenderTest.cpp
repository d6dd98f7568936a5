// Renders small levels offscreen and reads the picture back at the points where the camera
// puts the board's places, tiles and symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/GlContext.h"
#include "app/GlDriver.h"
#include "app/Renderer.h"
#include "content/MeshBuilder.h"
#include "content/SceneChain.h"
#include "engine/Camera.h"
#include "engine/Deform.h"
#include "engine/Renderers.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/core/IFeature.h"
#include "game/input/MovePlaceTile.h"
#include "game/input/TileGroupGhost.h"
#include "game/networks/PlaneAreaScript.h"
#include "game/presentation/BGGradientScript.h"
#include "game/tiles/TileScript.h"
#include "session/PlayHarness.h"
#include "tests/TestData.h"
#include "tests/app/GlRequired.h"

namespace {

using engine::Vector3;

constexpr int kWidth = 640, kHeight = 400;

struct Rgb {
  float r, g, b;
  float luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

float Distance(Rgb a, Rgb b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

// A unit square in the local x-y plane, without normals.
void UnitSquare(engine::Mesh& square) {
  square.vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  square.indices = {0, 1, 2, 0, 2, 3};
  square.RecalculateBounds();
}

// A w x h texture (row 0 at the bottom) of colourAt(x, y).
template <class ColourAt>
std::unique_ptr<engine::Sprite> Texture(int w, int h, ColourAt colourAt) {
  auto t = std::make_unique<engine::Sprite>();
  t->width = w;
  t->height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color c = colourAt(x, y);
      for (float v : {c.r, c.g, c.b, c.a})
        t->rgba.push_back(static_cast<uint8_t>(std::lround(v * 255)));
    }
  return t;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    if (!context_.Create())
      TILEFOLD_NO_GL() << "no OpenGL ES 3 context through EGL: " << context_.error();
    ASSERT_TRUE(renderer_.Init());
    ASSERT_TRUE(target_.Resize(kWidth, kHeight));
  }

  // Loads the level, lets its intro finish, renders one frame.
  void Play(session::PlayHarness& play, const std::string& level) {
    content::LoadResult r = play.LoadLevelText(level, "render_test.json");
    ASSERT_TRUE(r.ok()) << r.Message();
    play.StepSeconds(5);
    engine::QualitySettings::SetAntiAliasing(4);
    renderer_.Render(kWidth, kHeight, target_.fbo());
    pixels_ = renderer_.ReadPixels(kWidth, kHeight, target_.fbo());
  }

  // Mean colour of the 3x3 pixels around a screen point (origin bottom left).
  Rgb At(engine::Vector2 p) const {
    Rgb sum{0, 0, 0};
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int x = static_cast<int>(std::lround(p.x)) + dx,
            y = static_cast<int>(std::lround(p.y)) + dy;
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
        const uint8_t* px = &pixels_[static_cast<size_t>((y * kWidth + x) * 4)];
        sum.r += px[0] / 255.0f;
        sum.g += px[1] / 255.0f;
        sum.b += px[2] / 255.0f;
        ++n;
      }
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : sum;
  }

  Rgb AtWorld(Vector3 world) const {
    return At(engine::Camera::main()->WorldToScreenPoint(world).xy());
  }

  // An empty scene with an orthographic camera 2 units high at the origin, looking along +z
  // at a black backdrop: 100 pixels a unit, world x = 0 on the pixel edge at kWidth / 2.
  engine::Scene* HandBuiltScene(const char* name) {
    engine::Screen::SetSize(kWidth, kHeight);
    engine::Scene* scene = engine::SceneManager::CreateScene(name);
    engine::GameObject* camObj = scene->CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->orthographicSize = 2;
    cam->backgroundColor = engine::Color(0, 0, 0, 1);
    return scene;
  }

  void Frame() {
    renderer_.Render(kWidth, kHeight, target_.fbo());
    pixels_ = renderer_.ReadPixels(kWidth, kHeight, target_.fbo());
  }

  app::OffscreenContext context_;
  app::Renderer renderer_;
  app::OffscreenTarget target_;
  std::vector<uint8_t> pixels_;
};

// The face of a tile, seen from the camera: its centre on the tile's front (local -z).
Vector3 FacePoint(const game::TileScript& tile, float along = 0) {
  return tile.transform().TransformPoint({along, 0, -content::kTileFace});
}

TEST_F(RenderTest, PlacesAndTilesShowWhereTheCameraProjectsThem) {
  session::PlayHarness play(1, kWidth, kHeight);
  Play(play, R"({
    "name": "render_board",
    "camera": { "orthographicSize": 3 },
    "boards": [{ "name": "Top", "places": ["....."] }],
    "groups": [
      { "name": "Mover", "tiles": [{ "cell": [0, 0] }] },
      { "name": "Fixed", "tiles": [{ "cell": [2, 0], "tileMovingType": "UNMOVABLE" }] },
      { "name": "Block", "tiles": [{ "cell": [4, 0], "tileMovingType": "STATIONARY" }] }
    ]
  })");
  ASSERT_NE(engine::Camera::main(), nullptr);

  const Rgb background = At({3, 3});
  // Not blank: the board stands out from the backdrop somewhere in the middle.
  float spread = 0;
  for (int x = 0; x < kWidth; x += 8)
    spread = std::max(spread, Distance(At({float(x), kHeight / 2.0f}), background));
  EXPECT_GT(spread, 0.3f) << "the frame shows nothing but the backdrop";

  game::TileScript* mover = play.TileAt(Vector3(0, 0, 0));
  game::TileScript* fixed = play.TileAt(Vector3(2, 0, 0));
  game::TileScript* block = play.TileAt(Vector3(4, 0, 0));
  ASSERT_TRUE(mover && fixed && block);
  const Rgb moverFace = AtWorld(FacePoint(*mover));
  const Rgb fixedFace = AtWorld(FacePoint(*fixed));
  const Rgb blockFace = AtWorld(FacePoint(*block));

  struct Case {
    const char* what;
    Rgb seen;
    bool ok;
  };
  // Empty places show their plates: light, cool grey, unlike the backdrop.
  std::vector<Case> cases;
  int empty = 0;
  for (game::MovePlaceTile* place : play.Places()) {
    if (play.TileAt(place->transform().position())) continue;
    ++empty;
    Rgb plate = AtWorld(place->transform().TransformPoint({0, 0, 0.5f}));
    cases.push_back(
        {"empty place", plate,
         plate.luma() > 0.5f && plate.b >= plate.r && Distance(plate, background) > 0.3f});
  }
  cases.push_back({"movable face is light and warm", moverFace,
                   moverFace.luma() > 0.7f && moverFace.r >= moverFace.b});
  cases.push_back({"unmovable face is a cooler, darker slate", fixedFace,
                   fixedFace.b > fixedFace.r && fixedFace.luma() < moverFace.luma() - 0.1f});
  cases.push_back({"stationary tile is a dark socket", blockFace, blockFace.luma() < 0.35f});
  cases.push_back(
      {"stationary differs from the backdrop", blockFace, Distance(blockFace, background) > 0.05f});
  EXPECT_EQ(empty, 2);
  for (const Case& c : cases)
    EXPECT_TRUE(c.ok) << c.what << ": rgb(" << c.seen.r << ", " << c.seen.g << ", " << c.seen.b
                      << ")";
}

TEST_F(RenderTest, SatisfiedSymbolsGlowGreenAndConflictsRed) {
  session::PlayHarness play(1, kWidth, kHeight);
  Play(play, R"({
    "name": "render_symbols",
    "camera": { "orthographicSize": 2.5 },
    "boards": [{ "name": "Top", "places": ["...."] }],
    "groups": [
      { "name": "A", "tiles": [{ "cell": [0, 0], "featureType": "SYMBOLS", "feature": { "symbolType": "CIRCLE", "arms": ["RIGHT"] } }] },
      { "name": "B", "tiles": [{ "cell": [1, 0], "featureType": "SYMBOLS", "feature": { "symbolType": "CIRCLE", "arms": ["LEFT"] } }] },
      { "name": "C", "tiles": [{ "cell": [3, 0], "featureType": "SYMBOLS", "feature": { "symbolType": "SQUARE", "arms": ["LEFT", "RIGHT", "UP", "DOWN"] } }] },
      { "name": "D", "tiles": [{ "cell": [2, 0], "featureType": "SYMBOLS", "feature": { "symbolType": "CIRCLE", "arms": ["RIGHT"] } }] }
    ]
  })");
  int good = 0, bad = 0;
  for (game::TileScript* tile : play.Tiles()) {
    game::IFeature* f = tile->featureInterface.get();
    ASSERT_NE(f, nullptr);
    // Beside the symbol, on its glowing pad.
    const Rgb c = AtWorld(FacePoint(*tile, 0.25f));
    if (f->IsConflict()) {
      ++bad;
      EXPECT_GT(c.r, c.g + 0.1f) << tile->gameObject().name() << " is in conflict but not red";
      EXPECT_GT(c.r, c.b + 0.1f) << tile->gameObject().name();
    } else if (f->IsOk()) {
      ++good;
      EXPECT_GT(c.g, c.r + 0.1f) << tile->gameObject().name() << " is satisfied but not green";
      EXPECT_GT(c.g, c.b + 0.1f) << tile->gameObject().name();
    }
  }
  EXPECT_GT(good, 0) << "the level should hold a satisfied symbol";
  EXPECT_GT(bad, 0) << "the level should hold a symbol in conflict";
}

TEST_F(RenderTest, MultisamplingStaysWithinTheCapOfASoftwareRenderer) {
  session::PlayHarness play(1, kWidth, kHeight);
  Play(play, R"({"name": "aa", "boards": [{ "name": "Top", "places": [".."] }],
                 "groups": [{ "name": "A", "tiles": [{ "cell": [0, 0] }] }]})");
  if (app::IsSoftwareRenderer())
    EXPECT_LE(renderer_.samples(), 2);
  else
    EXPECT_GE(renderer_.samples(), 2);
  // Off again: the frame draws straight into the target and still shows the board.
  engine::QualitySettings::SetAntiAliasing(0);
  renderer_.Render(kWidth, kHeight, target_.fbo());
  EXPECT_EQ(renderer_.samples(), 0);
  pixels_ = renderer_.ReadPixels(kWidth, kHeight, target_.fbo());
  const game::TileScript* tile = play.Tiles().front();
  EXPECT_GT(Distance(AtWorld(FacePoint(*tile)), At({1, 1})), 0.1f);
}

TEST_F(RenderTest, ScreenshotFileIsWritten) {
  session::PlayHarness play(1, kWidth, kHeight);
  Play(play, R"({"name": "shot", "boards": [{ "name": "Top", "places": [".."] }],
                 "groups": [{ "name": "A", "tiles": [{ "cell": [0, 0] }] }]})");
  const std::string path = ::testing::TempDir() + "tilefold_render_test.png";
  ASSERT_TRUE(app::WritePng(path, kWidth, kHeight, pixels_));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(sig[1], 'P');
  EXPECT_EQ(sig[2], 'N');
  EXPECT_EQ(sig[3], 'G');
  EXPECT_FALSE(app::WritePng("/nonexistent-dir/x.png", kWidth, kHeight, pixels_));
  EXPECT_FALSE(app::WritePng(path, kWidth, kHeight, {}));
}

TEST_F(RenderTest, InterfaceDrawsLastInScreenSpace) {
  session::PlayHarness play(1, kWidth, kHeight);
  Play(play, R"({"name": "ui", "camera": { "orthographicSize": 1.5 },
                 "boards": [{ "name": "Top", "places": ["."] }],
                 "groups": [{ "name": "A", "tiles": [{ "cell": [0, 0] }] }]})");
  // A panel over the middle of the board, and a line of text in the lower left corner.
  engine::GameObject* panel = engine::GameObject::Create("Panel");
  auto* image = panel->AddComponent<engine::Image>();
  image->anchor = {0.5f, 0.5f};
  image->size = {200, 200};  // reference pixels
  image->color = engine::Color(0.1f, 0.6f, 0.9f, 1);
  engine::GameObject* label = engine::GameObject::Create("Label");
  auto* text = label->AddComponent<engine::Text>();
  text->anchor = {0, 0};
  text->pivot = {0, 0};
  text->size = {600, 200};
  text->fontSize = 160;
  text->text = "Level 12";
  text->color = engine::Color(1, 0.9f, 0.2f, 1);
  renderer_.Render(kWidth, kHeight, target_.fbo());
  pixels_ = renderer_.ReadPixels(kWidth, kHeight, target_.fbo());

  // The panel covers the tile that lies under it.
  const Rgb centre = At({kWidth / 2.0f, kHeight / 2.0f});
  EXPECT_NEAR(centre.r, 0.1f, 0.02f);
  EXPECT_NEAR(centre.g, 0.6f, 0.02f);
  EXPECT_NEAR(centre.b, 0.9f, 0.02f);
  // Its rectangle scales with the screen (and, on a small one, its density).
  const float half = 200.0f * engine::UIElement::Scale() / 2;
  EXPECT_NEAR(At({kWidth / 2.0f + half - 3, kHeight / 2.0f}).b, 0.9f, 0.05f);
  EXPECT_GT(Distance(At({kWidth / 2.0f + half + 4, kHeight / 2.0f}), centre), 0.2f);

  if (!renderer_.textAvailable()) GTEST_SKIP() << "no font: texts are not drawn";
  float textW, textH, textX, textY;
  text->ScreenRect(textX, textY, textW, textH);
  int yellow = 0;
  for (int y = 0; y < static_cast<int>(textH); ++y)
    for (int x = 0; x < static_cast<int>(textW); ++x) {
      Rgb c = At({static_cast<float>(x), static_cast<float>(y)});
      if (c.r > 0.8f && c.g > 0.7f && c.b < 0.4f) ++yellow;
    }
  EXPECT_GT(yellow, 50) << "the text's glyphs do not show";
}

// A scene built by hand: only what it holds is drawn, in queue order, blended over opaque.
TEST_F(RenderTest, DrawsWhatTheSceneHoldsInQueueOrder) {
  engine::Screen::SetSize(kWidth, kHeight);
  engine::Scene* scene = engine::SceneManager::CreateScene("hand_built");
  engine::GameObject* camObj = scene->CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographicSize = 2;
  cam->backgroundColor = engine::Color(0, 0, 0, 1);

  // A unit square facing the camera (local x-y plane), with no normals: shaded face by face.
  engine::Mesh square;
  UnitSquare(square);
  engine::Material blue("blue"), red("red"), hidden("hidden");
  blue.shader = "unlit";
  blue.SetColor("_MainColor", engine::Color(0, 0, 1, 1));
  red.shader = "unlit";
  red.renderQueue = 3000;
  red.SetColor("_MainColor", engine::Color(1, 0, 0, 0.5f));
  hidden.SetColor("_MainColor", engine::Color(0, 1, 0, 1));
  auto put = [&](const char* name, Vector3 at, float size, engine::Material* m) {
    engine::GameObject* g = scene->CreateObject(name);
    g->transform().SetPosition(at);
    g->transform().SetLocalScale({size, size, 1});
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->mesh = &square;
    r->sharedMaterials = {m};
    return g;
  };
  // The blended square is nearer, but the opaque one behind it still shows through it.
  put("Back", {0, 0, 5}, 2, &blue);
  put("Front", {0.5f, 0, 3}, 1, &red);
  put("Off", {-0.6f, 0.6f, 1}, 0.5f, &hidden)
      ->GetComponent<engine::MeshRenderer>()
      ->SetEnabled(false);
  put("Inactive", {0.6f, 0.6f, 1}, 0.5f, &hidden)->SetActive(false);
  // A lit square with no normals: the shader finds its face.
  engine::Material lit("lit");
  lit.SetColor("_MainColor", engine::Color(1, 1, 1, 1));
  put("Lit", {-0.75f, -0.75f, 2}, 0.4f, &lit);

  // A broken mesh (an index past its vertices) is left out, not read past its end.
  engine::Mesh broken;
  broken.vertices = square.vertices;
  broken.indices = {0, 1, 2, 0, 2, 400};
  broken.RecalculateBounds();
  put("Broken", {0.6f, -0.6f, 1}, 0.5f, &hidden)->GetComponent<engine::MeshRenderer>()->mesh =
      &broken;

  renderer_.Render(kWidth, kHeight, target_.fbo());
  pixels_ = renderer_.ReadPixels(kWidth, kHeight, target_.fbo());
  auto at = [&](Vector3 w) { return AtWorld(w); };
  EXPECT_LT(at({0.6f, -0.6f, 1}).g, 0.05f) << "a broken mesh is drawn";
  Rgb backOnly = at({-0.5f, -0.3f, 5});
  EXPECT_NEAR(backOnly.b, 1, 0.02f);
  EXPECT_NEAR(backOnly.r, 0, 0.02f);
  Rgb both = at({0.5f, 0, 3});
  EXPECT_NEAR(both.r, 0.5f, 0.03f) << "red at half alpha over blue";
  EXPECT_NEAR(both.b, 0.5f, 0.03f);
  EXPECT_LT(at({-0.6f, 0.6f, 1}).g, 0.05f) << "a disabled renderer is drawn";
  EXPECT_LT(at({0.6f, 0.6f, 1}).g, 0.05f) << "an inactive object is drawn";
  Rgb litFace = at({-0.75f, -0.75f, 2});
  EXPECT_GT(litFace.r, 0.5f) << "a mesh without normals is dark";
  EXPECT_NEAR(litFace.r, litFace.g, 0.02f);
  EXPECT_LT(at({1.5f, -1.5f, 5}).b, 0.05f) << "outside the squares only the backdrop shows";
}

TEST_F(RenderTest, DeformationShowsOnScreen) {
  engine::Screen::SetSize(kWidth, kHeight);
  engine::Scene* scene = engine::SceneManager::CreateScene("deformed");
  engine::GameObject* camObj = scene->CreateObject("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographicSize = 2;
  cam->backgroundColor = engine::Color(0, 0, 0, 1);
  // A column from y = 0 to 1 facing the camera.
  engine::Mesh column;
  column.vertices = {{-0.1f, 0, 0}, {0.1f, 0, 0}, {0.1f, 1, 0}, {-0.1f, 1, 0}};
  column.indices = {0, 1, 2, 0, 2, 3};
  column.RecalculateBounds();
  engine::Material white("white");
  white.shader = "unlit";
  white.SetColor("_MainColor", engine::Color(1, 1, 1, 1));
  engine::GameObject* g = scene->CreateObject("Column");
  g->transform().SetPosition({0, -1, 2});
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->mesh = &column;
  r->sharedMaterials = {&white};
  g->AddComponent<engine::ModifierHost>();
  auto* stretch = g->AddComponent<engine::StretchModifier>();
  stretch->axis = 1;

  auto frame = [&] {
    renderer_.Render(kWidth, kHeight, target_.fbo());
    pixels_ = renderer_.ReadPixels(kWidth, kHeight, target_.fbo());
  };
  const Vector3 nearTop{0, 0.8f, 2};  // 1.8 up the column's axis
  frame();
  EXPECT_LT(AtWorld(nearTop).r, 0.05f);
  stretch->amount = 1;  // twice as long: up to 2
  frame();
  EXPECT_GT(AtWorld(nearTop).r, 0.95f) << "the stretched column does not reach up";
  stretch->amount = 0.5f;  // up to 1.5
  frame();
  EXPECT_LT(AtWorld(nearTop).r, 0.05f) << "a changed stretch keeps the old shape";
  stretch->amount = 0;
  frame();
  EXPECT_LT(AtWorld({0, 0.2f, 2}).r, 0.05f) << "the column keeps its stretch after the reset";
}

// Closed solids are drawn front faces only; anything else, both sides. Seen from inside (its
// near side behind the camera), a closed box shows nothing, a box with a side missing shows
// its far wall; from outside both show, mirrored or not.
TEST_F(RenderTest, OnlyClosedSolidsLoseTheirBackFaces) {
  engine::Scene* scene = HandBuiltScene("culling");
  engine::Camera::main()->nearClipPlane = 0.1f;  // nothing behind the camera is drawn
  content::MeshBuilder closedBuilder("closed"), openBuilder("open");
  closedBuilder.Box({-1, -1, -1}, {1, 1, 1});
  openBuilder.Box({-1, -1, -1}, {1, 1, 1});
  std::unique_ptr<engine::Mesh> closed = closedBuilder.Build(), open = openBuilder.Build();
  open->indices.resize(open->indices.size() - 6);  // no side towards -z
  ASSERT_TRUE(app::ClosedOutward(*closed));
  ASSERT_FALSE(app::ClosedOutward(*open));
  // Turned inside out by its normals, a closed box is not taken as one.
  engine::Mesh inward;
  inward.vertices = closed->vertices;
  inward.indices = closed->indices;
  for (const Vector3& n : closed->normals) inward.normals.push_back(-n);
  EXPECT_FALSE(app::ClosedOutward(inward));

  engine::Material white("white");
  white.shader = "unlit";
  white.SetColor("_MainColor", engine::Color(1, 1, 1, 1));
  engine::GameObject* g = scene->CreateObject("Box");
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->sharedMaterials = {&white};
  struct Case {
    const char* what;
    engine::Mesh* mesh;
    Vector3 at, scale;
    bool shows;
  };
  const Case cases[] = {
      {"closed, from inside", closed.get(), {0, 0, 0}, {5, 5, 5}, false},
      {"open, from inside", open.get(), {0, 0, 0}, {5, 5, 5}, true},
      {"closed, from outside", closed.get(), {0, 0, 5}, {0.5f, 0.5f, 0.5f}, true},
      {"closed and mirrored, from outside", closed.get(), {0, 0, 5}, {-0.5f, 0.5f, 0.5f}, true},
      {"closed and mirrored, from inside", closed.get(), {0, 0, 0}, {-5, 5, 5}, false},
  };
  for (const Case& c : cases) {
    r->mesh = c.mesh;
    g->transform().SetPosition(c.at);
    g->transform().SetLocalScale(c.scale);
    Frame();
    const float red = At({kWidth / 2.0f, kHeight / 2.0f}).r;
    if (c.shows)
      EXPECT_GT(red, 0.95f) << c.what;
    else
      EXPECT_LT(red, 0.05f) << c.what;
  }
}

// input_roll: pressing One (at the top face's +x edge) marks the place it steps back onto with
// a disc and the side-face place it rolls onto with a ring, under its pale ghost. The marks
// read by shape and brightness: a disc is brightest at its centre, a ring around it.
TEST_F(RenderTest, APressShowsWhereTheGroupCanGo) {
  session::PlayHarness play(1, kWidth, kHeight);
  ASSERT_TRUE(play.LoadLevelFile(tests::DataPath("/levels/input_roll.json")).ok());
  play.StepSeconds(5);
  // The level is framed for a phone held upright; this picture is wide: all its faces in view.
  engine::Camera::main()->orthographicSize = 5;
  engine::QualitySettings::SetAntiAliasing(4);
  auto frame = [&] {
    renderer_.Render(kWidth, kHeight, target_.fbo());
    pixels_ = renderer_.ReadPixels(kWidth, kHeight, target_.fbo());
  };
  auto place = [&](const char* board, int col, int row) {
    for (game::MovePlaceTile* p : play.Places())
      if (p->transform().parent()->parent()->gameObject().name() == board &&
          p->gameObject().name() == "Place_" + std::to_string(col) + "_" + std::to_string(row))
        return p;
    return static_cast<game::MovePlaceTile*>(nullptr);
  };
  game::MovePlaceTile* step = place("Top", 1, 0);
  // Long lies across the top's front edge: its front tile lands on the front face's second
  // row, in sight (the first row, by the edge, lies behind the pressed tiles).
  game::MovePlaceTile* roll = place("Front", 1, 1);
  game::MovePlaceTile* other = place("Top", 0, 2);
  ASSERT_TRUE(step && roll && other);
  // On a plate's top, `r` from the centre of its mark along the place's x.
  auto onPlate = [](const game::MovePlaceTile* p, float r) {
    return p->transform().Find("Highlight")->TransformPoint({r, 0.01f, 0});
  };
  const float ring = 0.26f;  // between the ring's edges, outside the disc
  auto seen = [&](const std::vector<uint8_t>& picture, Vector3 world) {
    pixels_ = picture;
    return AtWorld(world).luma();
  };
  auto pressedOn = [&](Vector3 at) {
    play.PressWorld(play.TileAt(at)->transform().position());
    play.Step();
    frame();
    return pixels_;
  };
  auto released = [&] {
    play.Release();
    play.Step(2);
    frame();
    return pixels_;
  };

  frame();
  const std::vector<uint8_t> before = pixels_;
  const std::vector<uint8_t> pressedOne = pressedOn({2, 0.5f, 0});
  const float plate = seen(before, onPlate(step, 0));
  EXPECT_GT(seen(pressedOne, onPlate(step, 0)), plate + 0.1f) << "no bright disc";
  EXPECT_GT(seen(pressedOne, onPlate(step, 0)), seen(pressedOne, onPlate(step, ring)) + 0.1f)
      << "the step mark is not a disc";
  EXPECT_NEAR(seen(pressedOne, onPlate(other, 0)), seen(before, onPlate(other, 0)), 0.02f)
      << "an unreachable place is marked";
  EXPECT_NEAR(seen(released(), onPlate(step, 0)), plate, 0.02f) << "the mark outlived the press";

  const std::vector<uint8_t> pressedLong = pressedOn({1, 0.5f, -2});
  ASSERT_TRUE(roll->rotationGhostGroup && !roll->rotationGhostGroup->tiles.empty());
  // A corner of the face of the ghost's tile over the roll's place, clear of the ring under it.
  const engine::Transform* landing = roll->rotationGhostGroup->tiles[0].get();
  for (const auto& probe : roll->rotationGhostGroup->tiles)
    if (Vector3::Distance(probe->position(), roll->transform().position()) <
        Vector3::Distance(landing->position(), roll->transform().position()))
      landing = probe.get();
  const Vector3 ghostCorner = landing->TransformPoint({0.3f, 0.3f, -content::kTileFace});
  EXPECT_GT(seen(pressedLong, onPlate(roll, ring)), seen(pressedLong, onPlate(roll, 0)) + 0.05f)
      << "the roll mark is not a ring";
  EXPECT_GT(seen(pressedLong, ghostCorner), seen(before, ghostCorner) + 0.08f)
      << "no ghost where Long lands";
  EXPECT_NEAR(seen(released(), ghostCorner), seen(before, ghostCorner), 0.02f)
      << "the ghost outlived the press";
}

// Restoring a snapshot brings back what the board showed: the beam between the lasers, the
// arms of the pair and every glow, though moves had taken them all down.
TEST_F(RenderTest, ARestoredBoardLooksAsItDidWhenItWasSaved) {
  session::PlayHarness play(1, kWidth, kHeight);
  ASSERT_TRUE(play.LoadLevelText(R"({"name": "restore_look",
    "camera": {"orthographicSize": 3, "rotation": [0, 0, 0], "position": [2.5, -0.5, -50]},
    "boards": [{"name": "Top", "rotation": [0, 0, 0], "places": ["......", "......"]},
               {"name": "Keep", "rotation": [0, 0, 0], "position": [50, 50, 0], "places": ["."]}],
    "groups": [
      {"name": "A", "tiles": [{"cell": [0, 0], "featureType": "SYMBOL_LASERS",
                               "feature": {"symbolType": "X", "lasers": ["RIGHT"]}}]},
      {"name": "B", "tiles": [{"cell": [4, 0], "featureType": "SYMBOL_LASERS",
                               "feature": {"symbolType": "X", "lasers": ["LEFT"]}}]},
      {"name": "P", "tiles": [{"cell": [4, 1], "featureType": "SYMBOLS",
                               "feature": {"symbolType": "CIRCLE"}}]},
      {"name": "Q", "tiles": [{"cell": [5, 1], "featureType": "SYMBOLS",
                               "feature": {"symbolType": "CIRCLE"}}]},
      {"name": "Unsolved", "board": "Keep", "tiles": [{"cell": [0, 0],
        "tileMovingType": "STATIONARY", "featureType": "SYMBOLS",
        "feature": {"symbolType": "SQUARE"}}]}]})")
                  .ok());
  engine::QualitySettings::SetAntiAliasing(4);
  session::Session& s = play.session();
  ASSERT_TRUE(s.WaitUntilPlayable());
  play.StepSeconds(1);
  auto frame = [&] {
    renderer_.Render(kWidth, kHeight, target_.fbo());
    return renderer_.ReadPixels(kWidth, kHeight, target_.fbo());
  };
  // Share of the pixels that differ by more than a little in any channel.
  auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
      for (size_t c = 0; c < 3; ++c)
        if (std::abs(a[i + c] - b[i + c]) > 8) {
          ++n;
          break;
        }
    return static_cast<float>(n) / static_cast<float>(a.size() / 4);
  };
  const Vector3 beam(2, 0, -content::kTileFace);
  const std::vector<uint8_t> saved = frame();
  pixels_ = saved;
  const float beamLit = AtWorld(beam).g;
  std::string error;
  const session::Snapshot snapshot = s.TakeSnapshot(&error);
  ASSERT_TRUE(snapshot.valid()) << error;

  ASSERT_TRUE(s.Apply(session::Move::Drag("A", "-y"), &error)) << error;
  ASSERT_TRUE(s.Apply(session::Move::Drag("P", "-x"), &error)) << error;
  play.StepSeconds(1);
  const std::vector<uint8_t> moved = frame();
  pixels_ = moved;
  EXPECT_LT(AtWorld(beam).g, beamLit - 0.1f) << "the beam did not go down";
  EXPECT_GT(differing(saved, moved), 0.01f);

  ASSERT_TRUE(s.Restore(snapshot, &error)) << error;
  play.StepSeconds(1);
  const std::vector<uint8_t> restored = frame();
  pixels_ = restored;
  EXPECT_NEAR(AtWorld(beam).g, beamLit, 0.03f) << "the beam is not back";
  EXPECT_LT(differing(saved, restored), 0.002f);
}

}  // namespace

namespace {

// The backdrop shows the background's drifting colour: a level in the red theme and the same
// level moved on to the blue one show different backdrops.
TEST_F(RenderTest, TheBackdropFollowsTheColourTheme) {
  session::PlayHarness play(1, kWidth, kHeight);
  ASSERT_TRUE(play.LoadLevelFile(tests::DataPath("/levels/sym_pair.json")).ok());
  play.StepSeconds(2);
  game::BGGradientScript* gradient = game::BGGradientScript::Get();
  ASSERT_TRUE(gradient);
  auto corner = [&] {
    renderer_.Render(kWidth, kHeight, target_.fbo());
    pixels_ = renderer_.ReadPixels(kWidth, kHeight, target_.fbo());
    return At({4, kHeight - 5.0f});
  };
  gradient->hSBColor.h = 0.9f;
  play.Step();
  ASSERT_EQ(gradient->GetCurrentColorType(), game::BGGradientScript::EColorType::RED);
  const Rgb red = corner();
  gradient->hSBColor.h = 0.6f;
  play.Step();
  ASSERT_EQ(gradient->GetCurrentColorType(), game::BGGradientScript::EColorType::BLUE);
  const Rgb blue = corner();
  EXPECT_GT(Distance(red, blue), 0.1f);
  EXPECT_GT(red.r, red.b) << "a red theme's backdrop";
  EXPECT_GT(blue.b, blue.r) << "a blue theme's backdrop";
}

// What covers no pixel costs no draw: sprites squashed flat or clear (by their colour or their
// material's), meshes squashed to a line, clear meshes. A sprite on an object flat along its
// own z still shows.
TEST_F(RenderTest, DrawsOnlyWhatCoversPixels) {
  engine::Scene* scene = HandBuiltScene("hidden_draws");
  engine::Mesh square;
  UnitSquare(square);
  engine::Material clear("clear");
  clear.shader = "unlit";
  clear.SetColor("_MainColor", engine::Color(1, 1, 1, 0));
  auto object = [&](Vector3 at, Vector3 scale) {
    engine::GameObject* g = scene->CreateObject("Part");
    g->transform().SetPosition(at);
    g->transform().SetLocalScale(scale);
    return g;
  };
  auto sprite = [&](Vector3 at, Vector3 scale, float alpha) {
    auto* s = object(at, scale)->AddComponent<engine::SpriteRenderer>();
    s->color = engine::Color(1, 1, 1, alpha);
    return s;
  };
  sprite({-1, 0, 2}, {0.5f, 0.5f, 0}, 1);  // flat along z only: shows
  sprite({0, 0, 2}, {0.5f, 0, 1}, 1);      // no height
  sprite({0, 0.5f, 2}, {0, 0.5f, 1}, 1);   // no width
  sprite({0, -0.5f, 2}, {0.5f, 0.5f, 1}, 0);
  sprite({1, 0, 2}, {0.5f, 0.5f, 1}, 1)->material = clear.Clone();
  auto mesh = [&](Vector3 scale, engine::Material* m) {
    auto* r = object({1, 1, 2}, scale)->AddComponent<engine::MeshRenderer>();
    r->mesh = &square;
    r->sharedMaterials = {m};
  };
  engine::Material white("white");
  white.shader = "unlit";
  white.SetColor("_MainColor", engine::Color(1, 1, 1, 1));
  mesh({0, 0, 1}, &white);
  mesh({0.5f, 0, 0}, &white);
  mesh({0.5f, 0.5f, 1}, &clear);
  Frame();
  EXPECT_EQ(renderer_.drawCalls(), 1);
  EXPECT_GT(AtWorld({-1, 0, 2}).r, 0.95f) << "a sprite flat along z is left out";
}

// A texture shrunk on screen reads as its mipmaps' average; one only ever magnified is read
// without them, clamped at its edges like every sprite's.
TEST_F(RenderTest, SpritesSampleTheirTexturesAsTheirSizeOnScreenNeeds) {
  engine::Scene* scene = HandBuiltScene("sampling");
  auto sprite = [&](engine::Sprite& texture, Vector3 at, engine::Vector2 size) {
    auto* s = scene->CreateObject("Sprite")->AddComponent<engine::SpriteRenderer>();
    s->transform().SetPosition(at);
    s->sprite = &texture;
    s->size = size;
  };
  auto texture = [](int w, int h, auto colourAt) {
    return Texture(w, h, [&](int x, int) { return colourAt(x); });
  };
  // Stripes four texels wide, 128 texels on 8 pixels; its left edge an eighth of a pixel past
  // a pixel's, so that every pixel's centre falls on the middle of a dark stripe.
  std::unique_ptr<engine::Sprite> stripes = texture(128, 8, [](int x) {
    return (x / 4) % 2 ? engine::Color(0, 0, 0, 1) : engine::Color(1, 1, 1, 1);
  });
  sprite(*stripes, {0.00125f + 0.04f, 0, 2}, {0.08f, 0.08f});
  // Red and green halves over 2 by 1 units, the left edge on pixel 20.
  std::unique_ptr<engine::Sprite> halves = texture(
      2, 1, [](int x) { return x ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1); });
  sprite(*halves, {-2, -1, 2}, {2, 1});
  Frame();

  const Rgb shrunk = At({324, kHeight / 2.0f});
  EXPECT_NEAR(shrunk.r, 0.5f, 0.1f) << "a shrunk texture is read without its mipmaps";
  const Rgb edge = At({22, 100});
  EXPECT_GT(edge.r, 0.95f);
  EXPECT_LT(edge.g, 0.05f) << "a magnified texture wraps round at its edge";
  const Rgb half = At({70, 100});
  EXPECT_GT(half.r, 0.95f);
  EXPECT_LT(half.g, 0.05f);
}

}  // namespace

namespace {

// Every level of the play order, drawn at the four screen shapes (small pictures of the same
// aspects): what its boards draw, found as the pixels that change when the boards' meshes are
// switched off, stays clear of the picture's edges and inside the box the camera puts the
// boards' geometry in.
TEST_F(RenderTest, EveryLevelsBoardIsDrawnInsideThePictureOnEveryScreenShape) {
  std::vector<std::string> levels;
  ASSERT_TRUE(content::ReadLevelIndex(levels).ok());
  struct Shape {
    const char* name;
    int width, height;
  } shapes[] = {{"16:9 landscape", 256, 144},
                {"9:16 portrait", 144, 256},
                {"9:19.5 portrait", 120, 260},
                {"4:3", 192, 144}};
  for (const Shape& shape : shapes) {
    ASSERT_TRUE(target_.Resize(shape.width, shape.height));
    const int w = shape.width, h = shape.height;
    session::PlayHarness play(1, w, h);
    for (const std::string& level : levels) {
      SCOPED_TRACE(level + " at " + shape.name);
      ASSERT_TRUE(play.LoadLevel(level).ok());
      play.Step(240);  // past the intro
      renderer_.Render(w, h, target_.fbo());
      const std::vector<uint8_t> with = renderer_.ReadPixels(w, h, target_.fbo());

      // The boards' meshes (their shadows hang below on purpose and fade: they stay), and the
      // box their vertices make on screen.
      engine::Camera* cam = engine::Camera::main();
      float gx0 = 1e9f, gy0 = 1e9f, gx1 = -1e9f, gy1 = -1e9f;
      for (auto* plane : engine::GameObject::FindObjectsOfType<game::PlaneAreaScript>())
        for (engine::MeshRenderer* r : plane->GetComponentsInChildren<engine::MeshRenderer>()) {
          bool shadow = false;
          for (const engine::Transform* t = &r->transform(); t && !shadow; t = t->parent())
            shadow = t->gameObject().name() == "ShadowParent";
          if (shadow || !r->enabled() || !r->mesh) continue;
          const engine::Matrix4x4& m = r->transform().localToWorldMatrix();
          for (const Vector3& v : r->mesh->vertices) {
            const Vector3 p = cam->WorldToScreenPoint(m.MultiplyPoint3x4(v));
            gx0 = std::min(gx0, p.x);
            gx1 = std::max(gx1, p.x);
            gy0 = std::min(gy0, p.y);
            gy1 = std::max(gy1, p.y);
          }
          r->SetEnabled(false);
        }
      renderer_.Render(w, h, target_.fbo());
      const std::vector<uint8_t> without = renderer_.ReadPixels(w, h, target_.fbo());

      int x0 = w, y0 = h, x1 = -1, y1 = -1;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const size_t i = static_cast<size_t>((y * w + x) * 4);
          int d = 0;
          for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(with[i + c] - without[i + c]));
          if (d <= 12) continue;
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
      ASSERT_LE(x0, x1) << "no board drawn";
      const float margin = 0.03f;
      EXPECT_GE(x0, margin * w);
      EXPECT_LE(x1, (1 - margin) * w);
      EXPECT_GE(y0, margin * h);
      EXPECT_LE(y1, (1 - margin) * h);
      // What shows is what the geometry says, to a pixel or two of smoothing and deformation.
      EXPECT_GE(x0, gx0 - 2);
      EXPECT_LE(x1, gx1 + 2);
      EXPECT_GE(y0, gy0 - 2);
      EXPECT_LE(y1, gy1 + 2);
    }
  }
}

// Renderers of one mesh and program are drawn together, whatever their materials, and each
// keeps its own place, size, tint and glow.
TEST_F(RenderTest, RenderersOfOneMeshDrawTogetherEachAsItsOwn) {
  engine::Scene* scene = HandBuiltScene("instances");
  engine::Mesh square;
  UnitSquare(square);
  struct Case {
    Vector3 at;
    float size;
    engine::Color color, emission;
  };
  const Case cases[] = {
      {{-1.5f, 0, 2}, 0.4f, {1, 0, 0, 1}, {0, 0, 0, 0}},
      {{-0.5f, 0, 3}, 0.6f, {0, 1, 0, 1}, {0, 0, 0, 0}},
      {{0.5f, 0, 4}, 0.8f, {0, 0, 0.5f, 1}, {0.5f, 0, 0, 0}},  // blue with a red glow
      {{1.5f, 0, 5}, 0.3f, {1, 1, 1, 1}, {0, 0, 0, 0}},
  };
  std::vector<std::unique_ptr<engine::Material>> materials;
  for (const Case& c : cases) {
    auto& m = materials.emplace_back(std::make_unique<engine::Material>("m"));
    m->shader = "unlit";
    m->SetColor("_MainColor", c.color);
    if (c.emission.r > 0) m->SetColor("_EmissionColor", c.emission);
    engine::GameObject* g = scene->CreateObject("Square");
    g->transform().SetPosition(c.at);
    g->transform().SetLocalScale({c.size, c.size, 1});
    auto* r = g->AddComponent<engine::MeshRenderer>();
    r->mesh = &square;
    r->sharedMaterials = {m.get()};
  }
  // Another mesh, nearest, drawn first: the squares' instances follow its own.
  engine::Mesh corner;
  corner.vertices = {{0, 0, 0}, {0.2f, 0, 0}, {0, 0.2f, 0}};
  corner.indices = {0, 1, 2};
  corner.RecalculateBounds();
  engine::GameObject* g = scene->CreateObject("Corner");
  g->transform().SetPosition({-1.9f, -1.9f, 1});
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->mesh = &corner;
  r->sharedMaterials = {materials.back().get()};
  Frame();
  EXPECT_EQ(renderer_.drawCalls(), 2);
  EXPECT_GT(AtWorld({-1.85f, -1.85f, 1}).r, 0.95f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const Rgb in = AtWorld(c.at + Vector3(c.size * 0.4f, c.size * 0.4f, 0));
    EXPECT_NEAR(in.r, std::min(1.0f, c.color.r + c.emission.r), 0.02f);
    EXPECT_NEAR(in.g, c.color.g, 0.02f);
    EXPECT_NEAR(in.b, c.color.b, 0.02f);
    const Rgb out = AtWorld(c.at + Vector3(c.size * 0.6f, 0, 0));
    EXPECT_LT(out.r + out.g + out.b, 0.05f) << "a square drawn at another's size";
  }
}

}  // namespace

namespace {

// Magnified sprites read as their textures filtered between texel centres and clamped at the
// edges, whether their texture is smooth (a gradient, a soft disc: drawn without reading it)
// or sharp (a checkerboard): every point of each agrees with the texture's bilinear reading.
TEST_F(RenderTest, MagnifiedSpritesShowTheirTexturesFilteredBetweenTexelCentres) {
  engine::Scene* scene = HandBuiltScene("magnified");
  auto texture = [](int w, int h, auto colourAt) { return Texture(w, h, colourAt); };
  struct Case {
    const char* name;
    std::unique_ptr<engine::Sprite> texture;
    Vector3 centre;
  };
  Case cases[] = {
      {"a two-texel gradient, upright",
       texture(1, 2,
               [](int, int y) {
                 return y ? engine::Color(1, 0.8f, 0.2f, 1) : engine::Color(0.1f, 0.2f, 0.6f, 1);
               }),
       {-2.2f, 0.9f, 2}},
      {"a soft disc",
       texture(64, 64,
               [](int x, int y) {
                 const float d = std::hypot(x - 31.5f, y - 31.5f) / 32;
                 const float a = 1 - std::clamp(d, 0.0f, 1.0f);
                 return engine::Color(a * a * (3 - 2 * a), 0.5f, 1 - a, 1);
               }),
       {0, 0.9f, 2}},
      {"a checkerboard of 8-texel squares",
       texture(64, 64,
               [](int x, int y) {
                 return (x / 8 + y / 8) % 2 ? engine::Color(1, 1, 1, 1) : engine::Color(0, 0, 0, 1);
               }),
       {2.2f, 0.9f, 2}},
  };
  const float size = 1.6f;  // units: 160 pixels, the 64-texel textures magnified 2.5 times
  for (const Case& c : cases) {
    auto* s = scene->CreateObject(c.name)->AddComponent<engine::SpriteRenderer>();
    s->transform().SetPosition(c.centre);
    s->sprite = c.texture.get();
    s->size = {size, size};
  }
  Frame();
  for (const Case& c : cases) {
    const engine::Sprite& t = *c.texture;
    auto texel = [&](int x, int y, int k) {
      x = std::clamp(x, 0, t.width - 1);
      y = std::clamp(y, 0, t.height - 1);
      return t.rgba[static_cast<size_t>((y * t.width + x) * 4 + k)] / 255.0f;
    };
    // Pixel centres across the sprite, clear of its outline.
    const float left = kWidth / 2.0f + (c.centre.x - size / 2) * 100,
                bottom = kHeight / 2.0f + (c.centre.y - size / 2) * 100;
    float worst = 0;
    for (int py = 3; py < 160; py += 11)
      for (int px = 3; px < 160; px += 11) {
        const float tx = (px + 0.5f) / 160 * t.width - 0.5f,
                    ty = (py + 0.5f) / 160 * t.height - 0.5f;
        const int x0 = static_cast<int>(std::floor(tx)), y0 = static_cast<int>(std::floor(ty));
        const float fx = tx - x0, fy = ty - y0;
        const uint8_t* got = &pixels_[static_cast<size_t>(
            ((static_cast<int>(bottom) + py) * kWidth + static_cast<int>(left) + px) * 4)];
        for (int k = 0; k < 3; ++k) {
          const float want = (texel(x0, y0, k) * (1 - fx) + texel(x0 + 1, y0, k) * fx) * (1 - fy) +
                             (texel(x0, y0 + 1, k) * (1 - fx) + texel(x0 + 1, y0 + 1, k) * fx) * fy;
          worst = std::max(worst, std::fabs(got[k] / 255.0f - want));
        }
      }
    EXPECT_LT(worst, 8 / 255.0f) << c.name;
  }
}

}  // namespace

namespace {

// Blended sprites draw back to front, a row of one texture read alike as one draw; a backdrop
// (below the scene's queues) shows behind the whole scene wherever it is placed, here nearest
// of all.
TEST_F(RenderTest, SpritesDrawBackToFrontInRowsOfOneTextureBehindNothingButTheBackdrop) {
  engine::Scene* scene = HandBuiltScene("sprite_rows");
  engine::Material backdrop("backdrop");
  backdrop.renderQueue = 1000;
  backdrop.SetColor("_MainColor", engine::Color(0.2f, 0.2f, 0.2f, 1));
  auto magenta = Texture(2, 2, [](int, int) { return engine::Color(1, 0, 1, 1); });
  auto sprite = [&](Vector3 at, float size, engine::Color color, engine::Sprite* texture) {
    auto* s = scene->CreateObject("Sprite")->AddComponent<engine::SpriteRenderer>();
    s->transform().SetPosition(at);
    s->size = {size, size};
    s->color = color;
    s->sprite = texture;
    return s;
  };
  sprite({0, 0, 1}, 10, engine::Color(1, 1, 1, 1), nullptr)->material = backdrop.Clone();
  // Three of the plain texture in a row (the farthest first), then another texture, then the
  // plain one again: three draws and the backdrop's.
  sprite({-1.2f, 0, 5}, 1, engine::Color(0, 0, 1, 1), nullptr);
  sprite({-0.8f, 0, 4.5f}, 1, engine::Color(1, 0, 0, 0.5f), nullptr);  // half over the blue
  sprite({1.2f, 1, 4}, 0.5f, engine::Color(1, 1, 0, 1), nullptr);
  sprite({1.2f, 0, 3}, 0.5f, engine::Color(1, 1, 1, 1), magenta.get());
  sprite({1.2f, 0, 2}, 0.2f, engine::Color(0, 1, 1, 1), nullptr);  // on the magenta
  Frame();
  EXPECT_EQ(renderer_.drawCalls(), 4);
  struct Probe {
    Vector3 at;
    Rgb want;
    const char* what;
  };
  const Probe probes[] = {
      {{-1.6f, 0, 5}, {0, 0, 1}, "blue alone"},
      {{-0.9f, 0, 4.5f}, {0.5f, 0, 0.5f}, "red at half alpha over blue"},
      {{-0.4f, 0, 4.5f}, {0.6f, 0.1f, 0.1f}, "red at half alpha over the backdrop"},
      {{1.2f, 1, 4}, {1, 1, 0}, "yellow"},
      {{1.4f, 0, 3}, {1, 0, 1}, "the other texture"},
      {{1.2f, 0, 2}, {0, 1, 1}, "the nearest, over the other texture"},
      {{0.3f, -1.5f, 1}, {0.2f, 0.2f, 0.2f}, "the backdrop where nothing else is"},
  };
  for (const Probe& p : probes) {
    const Rgb got = AtWorld(p.at);
    EXPECT_LT(Distance(got, p.want), 0.03f)
        << p.what << ": " << got.r << " " << got.g << " " << got.b;
  }
}

}  // namespace

namespace {

// A soft sprite right over the backdrop looks as if blended over it, wherever it lies on the
// view and whether or not it fills it; an opaque mesh in front keeps its own colour, and one
// behind the sprite is still tinted by it.
TEST_F(RenderTest, ASoftSpriteOverTheBackdropBlendsOverItAndWhatLiesBehindIt) {
  // Kept through every case: the renderer knows textures by their address.
  auto gradient = Texture(1, 2, [](int, int y) {
    return y ? engine::Color(0.6f, 0.3f, 0.2f, 1) : engine::Color(0.1f, 0.2f, 0.5f, 1);
  });
  auto disc = Texture(32, 32, [](int x, int y) {
    const float d = std::min(1.0f, std::hypot(x - 15.5f, y - 15.5f) / 16);
    const float a = 1 - d * d * (3 - 2 * d);
    return engine::Color(1, 0.9f, 0.3f, a);
  });
  const engine::Color tint(1, 1, 1, 0.6f);
  struct Case {
    const char* name;
    float size;       // of the soft sprite, centred on (0, 0.5)
    bool meshBehind;  // a green square behind the sprite
  };
  const Case cases[] = {
      {"over part of the view", 3, false},
      {"filling the view", 12, false},
      {"over part of the view, a mesh behind it", 3, true},
      {"filling the view, a mesh behind it", 12, true},
      // Its cells wider than the view: the backdrop's gradient still shows through it.
      {"blown up far past the view", 400, false},
  };
  engine::Mesh square;
  UnitSquare(square);
  engine::Material blue("blue"), green("green");
  blue.shader = green.shader = "unlit";
  blue.SetColor("_MainColor", engine::Color(0, 0, 1, 1));
  green.SetColor("_MainColor", engine::Color(0, 1, 0, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime::Reset();
    engine::Scene* scene = HandBuiltScene("soft_over_backdrop");
    engine::Material backdrop("backdrop");
    backdrop.renderQueue = 1000;
    auto* b = scene->CreateObject("Backdrop")->AddComponent<engine::SpriteRenderer>();
    b->transform().SetPosition({0, 0, 20});
    b->size = {10, 10};
    b->sprite = gradient.get();
    b->material = backdrop.Clone();
    auto* s = scene->CreateObject("Soft")->AddComponent<engine::SpriteRenderer>();
    s->transform().SetPosition({0, 0.5f, 10});
    s->size = {c.size, c.size};
    s->sprite = disc.get();
    s->color = tint;
    auto put = [&](Vector3 at, engine::Material* m) {
      engine::GameObject* g = scene->CreateObject("Square");
      g->transform().SetPosition(at);
      g->transform().SetLocalScale({0.6f, 0.6f, 1});
      auto* r = g->AddComponent<engine::MeshRenderer>();
      r->mesh = &square;
      r->sharedMaterials = {m};
    };
    put({-0.5f, 0.5f, 5}, &blue);
    if (c.meshBehind) put({0.5f, 0.5f, 15}, &green);
    Frame();
    // What blending the sprite over a colour gives at a world point.
    auto over = [&](Vector3 p, Rgb under) {
      const float u = (p.x / c.size + 0.5f) * 32 - 0.5f,
                  v = ((p.y - 0.5f) / c.size + 0.5f) * 32 - 0.5f;
      if (u < -0.5f || v < -0.5f || u > 31.5f || v > 31.5f) return under;
      const int x0 = std::clamp(static_cast<int>(std::floor(u)), 0, 31),
                y0 = std::clamp(static_cast<int>(std::floor(v)), 0, 31);
      const int x1 = std::min(x0 + 1, 31), y1 = std::min(y0 + 1, 31);
      const float fx = std::clamp(u - x0, 0.0f, 1.0f), fy = std::clamp(v - y0, 0.0f, 1.0f);
      auto alpha = [&](int x, int y) {
        return disc->rgba[static_cast<size_t>((y * 32 + x) * 4 + 3)] / 255.0f;
      };
      const float a = tint.a * ((alpha(x0, y0) * (1 - fx) + alpha(x1, y0) * fx) * (1 - fy) +
                                (alpha(x0, y1) * (1 - fx) + alpha(x1, y1) * fx) * fy);
      return Rgb{under.r * (1 - a) + a, under.g * (1 - a) + 0.9f * a, under.b * (1 - a) + 0.3f * a};
    };
    // The backdrop's gradient: its texel centres a quarter of its height from either edge.
    auto backdropAt = [](Vector3 p) {
      const float t = std::clamp((p.y + 2.5f) / 5, 0.0f, 1.0f);
      return Rgb{0.1f + 0.5f * t, 0.2f + 0.1f * t, 0.5f - 0.3f * t};
    };
    const Vector3 points[] = {{0, 0.5f, 10},    {0.9f, 1.2f, 10},   {-1.2f, -0.3f, 10},
                              {2.8f, 1.8f, 10}, {-2.9f, -1.8f, 10}, {0.2f, -1.1f, 10}};
    for (const Vector3& p : points) {
      const Rgb got = AtWorld(p), want = over(p, backdropAt(p));
      EXPECT_LT(Distance(got, want), 0.03f)
          << "at " << p.x << " " << p.y << ": " << got.r << " " << got.g << " " << got.b;
    }
    const Rgb front = AtWorld({-0.5f, 0.5f, 5});
    EXPECT_LT(Distance(front, {0, 0, 1}), 0.03f) << "the square in front is tinted";
    if (c.meshBehind) {
      const Vector3 p{0.5f, 0.5f, 15};
      const Rgb got = AtWorld(p), want = over({0.5f, 0.5f, 10}, {0, 1, 0});
      EXPECT_LT(Distance(got, want), 0.03f)
          << "the square behind: " << got.r << " " << got.g << " " << got.b;
    }
  }
}

}  // namespace
