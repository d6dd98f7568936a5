// Every model, material and sprite the game loads by path exists and is sound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Renderer.h"
#include "content/Content.h"
#include "content/Materials.h"
#include "content/Meshes.h"
#include "content/Sprites.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

namespace {

// Loads the game's models, materials and sprites by path through engine::Resources and checks that
// the data behind them is usable, not merely present. The fixture resets the runtime and registers
// the content before each test, so the loads do not depend on what an earlier test left behind.
// One test works from path lists written out by hand, another walks the list that
// content::MeshPaths() gives, and the others look at the tile bodies and at the colours that tell
// states apart. Failures carry the asset's path, since many checks run inside loops.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    content::RegisterAssets();
  }
};

// Joins the three parts with no separator, so the prefix must bring its own slash or underscore:
// "Materials/SymbolMat" with "GOOD" gives "Materials/SymbolMatGOOD". Order is kept, and an empty
// list gives an empty result.
std::vector<std::string> Prefixed(const std::string& prefix, const std::vector<std::string>& names,
                                  const std::string& suffix = "") {
  std::vector<std::string> out;
  for (const std::string& n : names) out.push_back(prefix + n + suffix);
  return out;
}

// Each name ends both a model path and a sprite path: "x" asks for Models/symbol_x and
// Sprites/glow_podkladka_x. A name added here therefore needs both assets.
const std::vector<std::string> kSymbolTypes = {
    "circle", "square", "square_empty", "x", "hexa", "six", "character_a", "arrow", "real_hexa"};

// The paths are spelled out here instead of being read from the content's own list, because a walk
// over that list could not notice an asset that is absent from it.
TEST_F(AssetsTest, EveryPathTheGameNamesLoads) {
  std::vector<std::string> meshes = {"Models/domino_solid_complex_2",
                                     "Models/domino_solid_complex_double",
                                     "Models/domino_solid_complex_double_joiner",
                                     "Models/domino_circle",
                                     "Models/symbol_circle_fill",
                                     "Models/symbol_hexa_fill",
                                     "Models/symbol_real_hexa_fill",
                                     "Models/symbol_joiner_belka",
                                     "Models/symbol_joiner_dot",
                                     "Models/symbol_joiner_circle_full",
                                     "Models/symbol_joiner_circle_cut",
                                     "Models/connector_corner_thin",
                                     "Models/connector_line",
                                     "Models/connector_line_break",
                                     "Models/connector_line_cross",
                                     "Models/connector_line_three",
                                     "Models/connector_line_half",
                                     "Models/connector_line_3_4",
                                     "Models/multi_plane_rotator",
                                     "Models/multi_plane_rotator_arrow",
                                     "Models/movable_plane_rail",
                                     "Models/movable_plane_rail_arrow",
                                     "Models/rotation_indicator_ring",
                                     "Models/rotation_indicator_arrow"};
  for (const char* block :
       {"4_rounded", "2_rounded", "2_rounded_podkladka_a", "2_rounded_podkladka_b",
        "2_rounded_cross", "2_rounded_cross_podkladka_a", "2_rounded_cross_podkladka_b",
        "2_rounded_solo", "outer_corner", "inner_corner", "inner_corner_cross"})
    meshes.push_back(std::string("Models/move_block_") + block);
  for (const std::string& m : Prefixed("Models/symbol_", kSymbolTypes)) meshes.push_back(m);
  // The pointer is only compared, not dereferenced, so a non-fatal check is enough and one run
  // reports every missing mesh.
  for (const std::string& path : meshes)
    EXPECT_NE(engine::Resources::LoadMesh(path), nullptr) << path;

  // Appended to three material prefixes below, which makes twelve paths, such as
  // "Materials/SymbolFillMat" + "OFF_BUT_CONNECT".
  const std::vector<std::string> fourStates = {"GOOD", "ERROR", "OFF", "OFF_BUT_CONNECT"};
  std::vector<std::string> materials = {"Materials/SymbolBGMat",
                                        "Materials/SymbolBGMatDimmed",
                                        "Materials/SymbolBGMatUnmovable",
                                        "Materials/SymbolBGMatStationary",
                                        "Materials/SymbolBGMatJoiner",
                                        "Materials/SymbolBGOutlineMatBLACK",
                                        "Materials/DominoClickableBG",
                                        "Materials/ChwytakTop",
                                        "Materials/SymbolMatOFF_Light",
                                        "Materials/SymbolMatBottom_Light",
                                        "Materials/SymbolJoinerMatOFF",
                                        "Materials/SymbolFillMatFINISH_A",
                                        "Materials/SymbolFillMatFINISH_B",
                                        "Materials/GlowPillarBeamMatGOOD",
                                        "Materials/GlowPillarBeamMatERROR",
                                        "Materials/MovePlaceTileMat",
                                        "Materials/MovePlaceTileSecondMat",
                                        "Materials/MechanismMat",
                                        "Materials/MechanismTopMat",
                                        "Materials/MechanismArrowMat",
                                        "Materials/RotationIndicatorMat"};
  for (const std::string& m : Prefixed("Materials/SymbolConnectorMat", fourStates))
    materials.push_back(m);
  for (const std::string& m : Prefixed("Materials/SymbolFillMat", fourStates))
    materials.push_back(m);
  for (const std::string& m : Prefixed("Materials/SymbolMat", fourStates)) materials.push_back(m);
  for (const std::string& path : materials) {
    engine::Material* m = engine::Resources::LoadMaterial(path);
    // Fatal, because the next line dereferences the pointer. The first missing material thus ends
    // the test before any sprite is looked at.
    ASSERT_NE(m, nullptr) << path;
    EXPECT_TRUE(m->HasProperty("_MainColor")) << path << " has no colour the game can tween";
  }

  std::vector<std::string> sprites = Prefixed("Sprites/glow_podkladka_", kSymbolTypes);
  // Each connector shape needs a pair of sprites: "corner" gives connector_corner_glow and
  // connector_corner_glow_back.
  for (const char* k : {"corner", "line", "line_break", "line_cross", "line_three"}) {
    sprites.push_back(std::string("Sprites/connector_") + k + "_glow");
    sprites.push_back(std::string("Sprites/connector_") + k + "_glow_back");
  }
  for (const std::string& path : sprites) {
    engine::Sprite* s = engine::Resources::LoadSprite(path);
    ASSERT_NE(s, nullptr) << path;
    // Four entries per pixel, so a 16 by 8 sprite must hold exactly 512.
    EXPECT_EQ(s->Pixels().size(), static_cast<size_t>(s->width * s->height * 4)) << path;
  }
}

TEST_F(AssetsTest, EveryModelIsAWellFormedMesh) {
  // A mesh added to this list is covered without a change to the test.
  for (const std::string& path : content::MeshPaths()) {
    const engine::Mesh* m = engine::Resources::LoadMesh(path);
    ASSERT_NE(m, nullptr) << path;
    // The skip comes after the null check, so this path must still load; it only escapes the
    // geometry checks, the first of which demands vertices.
    if (path == "Models/symbol_none") continue;  // deliberately empty
    ASSERT_FALSE(m->vertices.empty()) << path;
    EXPECT_EQ(m->normals.size(), m->vertices.size()) << path;
    // Indices are taken three to a triangle, so a count of 7 would leave one over.
    ASSERT_EQ(m->indices.size() % 3, 0u) << path;
    // Valid indices run from 0 to one less than the vertex count: with 4 vertices, an index of 4
    // already fails.
    for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size()) << path;
    // Starts at 1 to compare each start with the one before. Equal starts pass, which allows an
    // empty submesh, and a mesh with fewer than two starts has nothing to compare.
    for (size_t s = 1; s < m->submeshStarts.size(); ++s)
      EXPECT_LE(m->submeshStarts[s - 1], m->submeshStarts[s]) << path;
    // Unit length to within 0.001, so a zero normal fails as well as a badly scaled one.
    for (const engine::Vector3& n : m->normals) ASSERT_NEAR(n.magnitude(), 1.0f, 1e-3f) << path;
  }
  // The tile bodies draw an outline (slot 0) and a face (slot 1); the face sits just under the
  // top so symbols rest on it.
  for (const char* path : {"Models/domino_solid_complex_2", "Models/domino_circle"}) {
    const engine::Mesh* m = engine::Resources::LoadMesh(path);
    EXPECT_EQ(m->submeshStarts.size(), 2u) << path;
    EXPECT_LE(m->boundsMax.y, 0.1f + 1e-5f) << path;
    // Strictly below half a unit: with centres one unit apart, a half-width of 0.48 leaves a gap
    // of 0.04, while 0.5 would make neighbours touch.
    EXPECT_LT(m->boundsMax.x, 0.5f) << path << " leaves no gap to its neighbour";
  }
}

// The frame draws only the front of closed solids: tiles, drawn by the dozen, must stay closed
// and wound outward, or every one of them costs both sides again.
TEST_F(AssetsTest, TileBodiesAreClosedSolids) {
  for (const char* path : {"Models/domino_solid_complex_2", "Models/domino_solid_complex_double",
                           "Models/domino_solid_complex_double_joiner", "Models/domino_circle"}) {
    const engine::Mesh* m = engine::Resources::LoadMesh(path);
    // Fatal, since the mesh is passed on by reference in the next line.
    ASSERT_NE(m, nullptr) << path;
    EXPECT_TRUE(app::ClosedOutward(*m)) << path;
  }
}

// Compares colour channels by margins, not exact values, so the palette can be retuned as long as
// the states stay distinct.
TEST_F(AssetsTest, StatesReadAtAGlance) {
  // Expects a path that loads; those passed below are all among the materials the first test
  // requires.
  auto colour = [](const char* path) {
    return engine::Resources::LoadMaterial(path)->GetColor("_MainColor");
  };
  for (const char* prefix : {"Materials/SymbolConnectorMat", "Materials/SymbolFillMat"}) {
    engine::Color good = colour((std::string(prefix) + "GOOD").c_str());
    engine::Color error = colour((std::string(prefix) + "ERROR").c_str());
    engine::Color off = colour((std::string(prefix) + "OFF").c_str());
    // Green has to lead red by more than 0.3: red 0.2 with green 0.6 passes, red 0.5 with green
    // 0.7 does not. Blue is not considered.
    EXPECT_GT(good.g, good.r + 0.3f) << prefix << "GOOD is not green";
    EXPECT_GT(error.r, error.g + 0.3f) << prefix << "ERROR is not red";
    // The distance between the strongest and weakest channel is 0 for a pure grey. (0.50, 0.55,
    // 0.60) gives 0.10 and passes; (0.4, 0.5, 0.6) gives 0.2 and fails.
    float spread = std::max({off.r, off.g, off.b}) - std::min({off.r, off.g, off.b});
    EXPECT_LT(spread, 0.15f) << prefix << "OFF is not a quiet grey";
  }
  // Movable, unmovable and stationary faces stand apart in brightness.
  auto luma = [&](const char* path) {
    engine::Color c = colour(path);
    // The weights sum to 1, so white gives 1 and black 0. Green counts most: pure green gives
    // 0.587, pure blue only 0.114.
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
  };
  // Together with the next line this fixes the order of all three: the movable face ends up more
  // than 0.25 brighter than the stationary one.
  EXPECT_GT(luma("Materials/SymbolBGMat"), luma("Materials/SymbolBGMatUnmovable") + 0.15f);
  EXPECT_GT(luma("Materials/SymbolBGMatUnmovable"), luma("Materials/SymbolBGMatStationary") + 0.1f);
}

}  // namespace
