// The front end's pieces that need no GL: command line, pointer mapping,
// deformation, text layout and sound synthesis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/Deformer.h"
#include "app/Font.h"
#include "app/GlDriver.h"
#include "app/Options.h"
#include "app/SoundSynth.h"
#include "app/Window.h"
#include "engine/Deform.h"
#include "engine/Runtime.h"
#include "engine/SceneGraph.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace {

using engine::Vector3;

class AppUnitTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Reset(); }
};

TEST_F(AppUnitTest, CommandLine) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    std::string level, screenshot;
    int frames;
    bool headless;
  };
  const Case cases[] = {
      {{"tilefold"}, true, "", "", -1, false},
      {{"tilefold", "--level", "2x"}, true, "2x", "", -1, false},
      {{"tilefold", "--screenshot", "a.png", "--frames", "30"}, true, "", "a.png", 30, false},
      {{"tilefold", "--headless", "--frames", "0"}, true, "", "", 0, true},
      {{"tilefold", "--level"}, false, "", "", -1, false},
      {{"tilefold", "--frames", "ten"}, false, "", "", -1, false},
      {{"tilefold", "--frames", "-3"}, false, "", "", -1, false},
      {{"tilefold", "--frames", "12x"}, false, "", "", -1, false},
      {{"tilefold", "--bogus"}, false, "", "", -1, false},
      {{"tilefold", "--headless", "--screenshot", "a.png"}, false, "", "", -1, false},
  };
  for (const Case& c : cases) {
    app::Options o = app::ParseOptions(static_cast<int>(c.args.size()), c.args.data());
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    EXPECT_EQ(o.error.empty(), c.ok) << line << "-> " << o.error;
    if (!c.ok) continue;
    EXPECT_EQ(o.level, c.level) << line;
    EXPECT_EQ(o.screenshot, c.screenshot) << line;
    EXPECT_EQ(o.frames, c.frames) << line;
    EXPECT_EQ(o.headless, c.headless) << line;
  }
  const char* help[] = {"tilefold", "--help"};
  EXPECT_TRUE(app::ParseOptions(2, help).help);
  const char* size[] = {"tilefold", "--size", "800x600"};
  app::Options o = app::ParseOptions(3, size);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
}

TEST_F(AppUnitTest, MultisamplingFollowsTheSettingWithinTheDriverAndTheSoftwareCap) {
  struct Case {
    int requested, driverMax;
    bool software;
    int samples;
  } cases[] = {
      {0, 8, false, 0}, {1, 8, false, 0}, {2, 8, false, 2}, {4, 8, false, 4},
      {8, 8, false, 8}, {8, 4, false, 4}, {3, 8, false, 2}, {16, 8, false, 8},
      {4, 0, false, 0}, {4, 8, true, 2},  {8, 4, true, 2},  {2, 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.requested << " of " << c.driverMax << (c.software ? " in software" : ""));
    EXPECT_EQ(app::MultisampleCount(c.requested, c.driverMax, c.software), c.samples);
  }
  EXPECT_TRUE(app::IsSoftwareRendererName("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(app::IsSoftwareRendererName("softpipe"));
  EXPECT_TRUE(app::IsSoftwareRendererName("Google SwiftShader"));
  EXPECT_TRUE(app::IsSoftwareRendererName("Software Rasterizer"));
  EXPECT_FALSE(app::IsSoftwareRendererName("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_FALSE(app::IsSoftwareRendererName("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
}

TEST_F(AppUnitTest, PointerMapsWindowPointsToPixelsFromTheBottom) {
  // A high-DPI window: 640x360 points over 1280x720 pixels.
  engine::Vector2 p = app::PointToPixels(10, 20, 640, 360, 1280, 720);
  EXPECT_FLOAT_EQ(p.x, 20);
  EXPECT_FLOAT_EQ(p.y, 720 - 40);
  engine::Vector2 top = app::PointToPixels(0, 0, 640, 360, 640, 360);
  EXPECT_FLOAT_EQ(top.y, 360);
}

// SDL's sizes can be stale (a fullscreen request no window manager answered); the drawing
// surface's own size wins, and the window's points follow it at SDL's pixel density.
TEST_F(AppUnitTest, WindowSizesFollowTheRealSurface) {
  struct Case {
    const char* what;
    int sdlW, sdlH, sdlDrawW, sdlDrawH, surfaceW, surfaceH;
    app::WindowSizes expected;
  };
  const Case cases[] = {
      {"as SDL says", 640, 360, 640, 360, 640, 360, {640, 360, 640, 360}},
      {"high density", 640, 360, 1280, 720, 1280, 720, {640, 360, 1280, 720}},
      {"stale fullscreen", 1920, 1080, 1920, 1080, 360, 640, {360, 640, 360, 640}},
      {"stale, high density", 1920, 1080, 3840, 2160, 720, 1280, {360, 640, 720, 1280}},
      {"surface unknown", 640, 360, 1280, 720, 0, 0, {640, 360, 1280, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const app::WindowSizes s =
        app::SizesOfSurface(c.sdlW, c.sdlH, c.sdlDrawW, c.sdlDrawH, c.surfaceW, c.surfaceH);
    EXPECT_EQ(s.windowW, c.expected.windowW);
    EXPECT_EQ(s.windowH, c.expected.windowH);
    EXPECT_EQ(s.drawableW, c.expected.drawableW);
    EXPECT_EQ(s.drawableH, c.expected.drawableH);
  }
}

// A column one unit high, from y = 0 to y = 1, with a vertex at each end.
void MakeColumn(engine::Mesh& m) {
  m.vertices = {{0, 0, 0}, {0, 0.5f, 0}, {0, 1, 0}, {0.2f, 1, 0}};
  m.RecalculateBounds();
}

TEST_F(AppUnitTest, DeformationNeedsAHostAndAChange) {
  engine::Scene* scene = engine::SceneManager::CreateScene("deform");
  engine::GameObject* go = scene->CreateObject("tile");
  engine::Mesh m;
  MakeColumn(m);
  auto* bend = go->AddComponent<engine::BendModifier>();
  std::vector<Vector3> out;
  bend->angle = 90;
  EXPECT_FALSE(app::DeformVertices(*go, m, out)) << "modifiers without a host only hold values";
  auto* host = go->AddComponent<engine::ModifierHost>();
  bend->angle = 0;
  EXPECT_FALSE(app::DeformVertices(*go, m, out)) << "neutral values leave the mesh alone";
  bend->angle = 90;
  ASSERT_TRUE(app::DeformVertices(*go, m, out));
  ASSERT_EQ(out.size(), m.vertices.size());
  // A quarter bend over the column's height: the ends turn apart, the middle stays put.
  EXPECT_NEAR(out[1].y, 0.5f, 1e-4f);
  EXPECT_NEAR(out[1].x, 0, 1e-4f);
  EXPECT_GT(std::fabs(out[2].x), 0.1f);
  EXPECT_LT(out[2].y, 1.0f);
  // The arc keeps the column's length: each end sits 0.5 along the curve from the middle.
  const float radius = 1.0f / (engine::kPi / 2);
  EXPECT_NEAR(Vector3::Distance(out[0], out[2]), 2 * radius * std::sin(engine::kPi / 4), 1e-3f);
  host->enabled3D = false;
  EXPECT_FALSE(app::DeformVertices(*go, m, out));
}

TEST_F(AppUnitTest, StretchInsideItsRegionOnly) {
  engine::Scene* scene = engine::SceneManager::CreateScene("stretch");
  engine::GameObject* go = scene->CreateObject("tile");
  go->AddComponent<engine::ModifierHost>();
  auto* s = go->AddComponent<engine::StretchModifier>();
  s->axis = 1;
  s->amount = 1;  // twice as long
  s->useLimits = true;
  s->regionFrom = 0;
  s->regionTo = 0.5f;
  engine::Mesh m;
  MakeColumn(m);
  std::vector<Vector3> out;
  ASSERT_TRUE(app::DeformVertices(*go, m, out));
  EXPECT_NEAR(out[0].y, 0, 1e-5f);     // the region's start stays
  EXPECT_NEAR(out[1].y, 1.0f, 1e-5f);  // its end moves out by the stretch
  EXPECT_NEAR(out[2].y, 1.5f, 1e-5f);  // beyond it, the mesh moves along unchanged
  EXPECT_NEAR(out[3].x, 0.2f, 1e-5f);  // outside the region nothing thins
}

// The modifiers' frames, the melt's end, the ripple's dip and the normals that follow the
// surface: what the tile's body animations rely on.
TEST_F(AppUnitTest, DeformationFramesEndsAndNormals) {
  engine::Scene* scene = engine::SceneManager::CreateScene("frames");
  engine::Mesh m;
  MakeColumn(m);
  m.normals.assign(m.vertices.size(), Vector3::right());
  std::vector<Vector3> out, normals;
  auto fresh = [&] {
    engine::GameObject* go = scene->CreateObject("tile");
    go->AddComponent<engine::ModifierHost>();
    return go;
  };

  // A flipped melt sinks towards the top: the top stays, the base comes up, the top spreads.
  {
    auto* melt = fresh()->AddComponent<engine::MeltModifier>();
    melt->amount = 50;
    melt->flipAxis = true;
    ASSERT_TRUE(app::DeformVertices(melt->gameObject(), m, out));
    EXPECT_NEAR(out[2].y, 1, 1e-5f);
    EXPECT_GT(out[0].y, 0.2f);
    EXPECT_GT(out[3].x, 0.2f) << "the top spreads out";
  }
  // Ripples only dip, and a flat frame deepens them.
  {
    auto* ripple = fresh()->AddComponent<engine::RippleModifier>();
    ripple->amplitude = ripple->amplitude2 = 0.1f;
    ripple->flex = 1;
    ripple->phase = 0.5f;
    ASSERT_TRUE(app::DeformVertices(ripple->gameObject(), m, out));
    for (size_t i = 0; i < m.vertices.size(); ++i) EXPECT_LE(out[i].y, m.vertices[i].y + 1e-6f);
    const float dip = m.vertices[3].y - out[3].y;
    EXPECT_GT(dip, 0.01f);
    ripple->frameScale = {1, 0.5f, 1};
    ASSERT_TRUE(app::DeformVertices(ripple->gameObject(), m, out));
    EXPECT_NEAR(m.vertices[3].y - out[3].y, 2 * dip, 1e-4f);
  }
  // A limited bend turns about the frame's centre; beyond the region the mesh follows rigidly.
  {
    auto* bend = fresh()->AddComponent<engine::BendModifier>();
    bend->angle = 90;
    bend->useLimits = true;
    bend->regionFrom = -1;
    bend->regionTo = 0.5f;
    ASSERT_TRUE(app::DeformVertices(bend->gameObject(), m, out, &normals));
    EXPECT_NEAR(Vector3::Distance(out[0], m.vertices[0]), 0, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(out[2], out[1]), 0.5f, 1e-4f);
    // The normals turn with the surface: at the region's end the whole quarter.
    EXPECT_NEAR(Vector3::Angle(normals[1], Vector3::right()), 90, 0.5f);
    EXPECT_NEAR(Vector3::Angle(normals[2], normals[1]), 0, 0.5f);
  }
}

// The atlas is only as tall as its glyphs; every glyph's quad still finds its own ink there,
// and the layout outlives the atlas once it is on the GPU.
TEST_F(AppUnitTest, GlyphsFindTheirInkInATrimmedAtlas) {
  app::Font font;
  if (!font.Load()) GTEST_SKIP() << "the DejaVu font is not installed";
  const int w = font.atlasWidth(), h = font.atlasHeight();
  EXPECT_LT(h, w) << "the Latin-1 glyphs fill less than a square atlas";
  ASSERT_EQ(font.atlas().size(), static_cast<size_t>(w) * static_cast<size_t>(h));
  const auto quads = font.Layout("Wg|\xc3\xbf", 64, 0, 0, 400, 100, engine::TextAlign::LEFT);
  ASSERT_EQ(quads.size(), 4u);
  for (const app::GlyphQuad& q : quads) {
    int ink = 0;
    for (int y = static_cast<int>(q.v1 * h); y < static_cast<int>(q.v0 * h); ++y)
      for (int x = static_cast<int>(q.u0 * w); x < static_cast<int>(q.u1 * w); ++x)
        ink += font.atlas()[static_cast<size_t>(y) * w + x] > 128;
    const float area = (q.u1 - q.u0) * w * (q.v0 - q.v1) * h;
    EXPECT_GT(ink, area * 0.1f) << "the quad at x " << q.x0 << " samples its glyph";
    // Baked at 64 pixels: a texel of the atlas is a pixel of the quad.
    EXPECT_NEAR((q.v0 - q.v1) * static_cast<float>(h), q.y1 - q.y0, 0.01f);
    EXPECT_NEAR((q.u1 - q.u0) * static_cast<float>(w), q.x1 - q.x0, 0.01f);
  }
  font.ReleaseAtlas();
  EXPECT_TRUE(font.atlas().empty());
  EXPECT_TRUE(font.loaded());
  EXPECT_EQ(font.Layout("Wg", 64, 0, 0, 400, 100, engine::TextAlign::LEFT).size(), 2u);
}

TEST_F(AppUnitTest, TextLayoutFollowsTheAlignment) {
  app::Font font;
  EXPECT_FALSE(font.Load("/nonexistent/font.ttf"));
  EXPECT_TRUE(font.Layout("A", 40, 0, 0, 100, 50, engine::TextAlign::CENTER).empty());
  if (!font.Load()) GTEST_SKIP() << "the DejaVu font is not installed";
  struct Case {
    engine::TextAlign align;
    float expectLeft, expectRight, expectCentre;  // negative: not checked
  };
  for (const Case& c :
       {Case{engine::TextAlign::LEFT, 0, -1, -1}, Case{engine::TextAlign::CENTER, -1, -1, 50},
        Case{engine::TextAlign::RIGHT, -1, 100, -1}}) {
    auto quads = font.Layout("ab", 40, 0, 0, 100, 50, c.align);
    ASSERT_EQ(quads.size(), 2u);
    float left = quads.front().x0, right = quads.back().x1;
    if (c.expectLeft >= 0) {
      EXPECT_NEAR(left, c.expectLeft, 4);
    }
    if (c.expectRight >= 0) {
      EXPECT_NEAR(right, c.expectRight, 4);
    }
    if (c.expectCentre >= 0) {
      EXPECT_NEAR((left + right) / 2, c.expectCentre, 3);
    }
    // Centred vertically: the glyphs sit inside the rectangle's height.
    for (const auto& q : quads) {
      EXPECT_GE(q.y0, -1);
      EXPECT_LE(q.y1, 51);
    }
  }
  // Two lines stack downwards; spaces take room but draw nothing.
  auto two = font.Layout("a\nb", 40, 0, 0, 100, 100, engine::TextAlign::LEFT);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_GT(two[0].y0, two[1].y1 - 1);
  EXPECT_TRUE(font.Layout("   ", 40, 0, 0, 100, 50, engine::TextAlign::LEFT).empty());
  EXPECT_GT(font.LineWidth("   ", 40), 10);
}

float Peak(const std::vector<int16_t>& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return peak / 32767.0f;
}

TEST_F(AppUnitTest, EveryCueAndBothMusicBedsSound) {
  ASSERT_FALSE(app::CueNames().empty());
  for (const std::string& cue : app::CueNames()) {
    std::vector<int16_t> s = app::SynthesizeCue(cue);
    EXPECT_GT(s.size(), static_cast<size_t>(app::kSampleRate / 50)) << cue;
    EXPECT_LT(s.size(), static_cast<size_t>(app::kSampleRate * 2))
        << cue << " is too long for a cue";
    EXPECT_GT(Peak(s), 0.05f) << cue << " is silent";
    EXPECT_LE(Peak(s), 0.98f) << cue << " clips";
  }
  EXPECT_GT(Peak(app::SynthesizeCue("SOMETHING_NEW")), 0.05f);
  for (bool light : {false, true}) {
    std::vector<int16_t> m = app::SynthesizeMusic(light);
    EXPECT_GT(m.size(), static_cast<size_t>(app::kSampleRate * 4));
    EXPECT_GT(Peak(m), 0.05f);
  }
}

}  // namespace
