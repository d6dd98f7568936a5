// The catalogue of level-file elements: every name once, the level format's feature types all
// registered, and files naming anything else told where and what.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "content/Catalogue.h"
#include "content/Content.h"
#include "content/LevelLoader.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/core/FeatureNoneScript.h"
#include "game/input/TileTouchCollider.h"
#include "game/tiles/TileScript.h"

namespace {

using content::Catalogue;
using content::FeatureRegistration;
using content::MechanismRegistration;
using game::EFeatureType;

// Tests the catalogue in two ways: small catalogues filled by hand through the two helpers below,
// and the shipped one after content::RegisterAll. The hand-made ones hold one feature and one
// mechanism, then take a second registration that must throw std::logic_error and leave the first
// in place. For the shipped one, a table of names, the registered entries and the tiles built from
// one-tile levels must all agree. The last test sends bad featureType values through the loader
// and expects one error with its place, and an empty scene.
FeatureRegistration Feature(EFeatureType type, const char* name) {
  FeatureRegistration f;
  f.type = type;
  f.name = name;
  // In this file the builder only has to be present: the tests register it but load no level
  // through it. The builder case below sets it to null to be refused.
  f.build = [](engine::GameObject&, engine::GameObject& holder, const nlohmann::json&,
               content::ErrorSink&) {
    engine::GameObject::Create("F", &holder.transform())->AddComponent<game::FeatureNoneScript>();
  };
  return f;
}

MechanismRegistration Mechanism(const char* type) {
  MechanismRegistration m;
  m.type = type;
  m.build = [](content::LevelBuildContext&, const nlohmann::json&, content::ErrorSink&) {};
  return m;
}

TEST(CatalogueTest, ANameIsRegisteredOnceAndTheFirstRegistrationStays) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; one with a capture
    // would not convert.
    void (*second)(Catalogue&);
    const char* message;
  } cases[] = {
      {"the same name for another type",
       [](Catalogue& c) { c.AddFeature(Feature(EFeatureType::ROTATOR, "SYMBOLS")); },
       "feature type \"SYMBOLS\" is registered twice"},
      {"another name for the same type",
       [](Catalogue& c) { c.AddFeature(Feature(EFeatureType::SYMBOLS, "SYMBOL")); },
       "the same EFeatureType value as \"SYMBOLS\""},
      {"a mechanism type again", [](Catalogue& c) { c.AddMechanism(Mechanism("PIVOT_AREA")); },
       "mechanism type \"PIVOT_AREA\" is registered twice"},
      {"a feature without a builder",
       [](Catalogue& c) {
         // Type and name are both new to the catalogue, so the null builder is the only ground for
         // refusing this one.
         FeatureRegistration f = Feature(EFeatureType::ROTATOR, "ROTATOR");
         f.build = nullptr;
         c.AddFeature(f);
       },
       "feature type \"ROTATOR\" has no builder"},
      {"a mechanism without a name", [](Catalogue& c) { c.AddMechanism(Mechanism("")); },
       "a mechanism type without a name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Catalogue catalogue;
    catalogue.AddFeature(Feature(EFeatureType::SYMBOLS, "SYMBOLS"));
    catalogue.AddMechanism(Mechanism("PIVOT_AREA"));
    try {
      c.second(catalogue);
      // Reached only if nothing was thrown. ADD_FAILURE does not leave the test, so the checks
      // below still show what the catalogue then holds.
      ADD_FAILURE() << "accepted";
    } catch (const std::logic_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // The count alone would not tell which registration survived, so the lookups by name and by
    // type must also meet in one entry, still of type SYMBOLS.
    ASSERT_EQ(catalogue.features().size(), 1u);
    EXPECT_EQ(catalogue.FindFeature("SYMBOLS"), catalogue.FindFeature(EFeatureType::SYMBOLS));
    EXPECT_EQ(catalogue.FindFeature("SYMBOLS")->type, EFeatureType::SYMBOLS);
    EXPECT_EQ(catalogue.mechanisms().size(), 1u);
  }
}

class ShippedCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Reset();
    content::RegisterAll();
  }
};

// The feature types a level file may name (docs/levels.md), with the game's value for each.
// A new mechanic adds its row.
struct FormatName {
  const char* name;
  EFeatureType type;
  // Pasted unquoted into the level text as the value of "feature", so it must be a complete JSON
  // object.
  const char* settings = "{}";  // a tile's smallest valid "feature"
};
constexpr FormatName kLevelFormatFeatureTypes[] = {
    {"NONE", EFeatureType::NONE},
    {"SYMBOLS", EFeatureType::SYMBOLS, R"({"symbolType": "CIRCLE"})"},
    {"ARROWS", EFeatureType::ARROWS},
    {"SYMBOL_LASERS", EFeatureType::SYMBOL_LASERS, R"({"symbolType": "CIRCLE", "lasers": ["UP"]})"},
    {"CHARACTER", EFeatureType::CHARACTER},
    {"ROTATOR", EFeatureType::ROTATOR},
    {"PLANE_ROTATOR", EFeatureType::PLANE_ROTATOR},
    {"LASER_LANTERN", EFeatureType::LASER_LANTERN},
    {"PLANE_ROTATOR_BUTTON", EFeatureType::PLANE_ROTATOR_BUTTON},
    {"CONNECTORS", EFeatureType::CONNECTORS, R"({"segments": [{"connectorMeshType": "LINE"}]})"},
    {"SYMBOL_JOINERS", EFeatureType::SYMBOL_JOINERS, R"({"pieces": [{"type": "DOT_MID"}]})"},
};

TEST_F(ShippedCatalogueTest, EveryFeatureTypeOfTheLevelFormatIsRegisteredExactlyOnce) {
  const Catalogue& shipped = content::ShippedCatalogue();
  // With the count equal to the table's size and each row found once below, a registration without
  // a row fails here as surely as a row without a registration.
  EXPECT_EQ(shipped.features().size(), std::size(kLevelFormatFeatureTypes))
      << "registered: " << shipped.FeatureNames();
  for (const FormatName& row : kLevelFormatFeatureTypes) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(std::count_if(shipped.features().begin(), shipped.features().end(),
                            [&](const FeatureRegistration& f) { return f.name == row.name; }),
              1);
    // Still read at the end of the loop, after the runtime is reset and RegisterAll has run again,
    // so the shipped entries must stay where they are in memory.
    const FeatureRegistration* feature = shipped.FindFeature(row.name);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->type, row.type);
    EXPECT_EQ(shipped.FindFeature(row.type), feature);
    EXPECT_EQ(content::FeatureTypeName(row.type), row.name);

    // A tile of the type loads with its feature and its touch.
    engine::Runtime::Reset();
    content::RegisterAll();
    const std::string settings = row.settings;
    engine::Scene* scene = engine::SceneManager::CreateScene("one");
    const content::LoadResult r = content::LoadLevelText(
        std::string(R"({"boards": [{"places": ["."]}], "groups": [{"tiles": [{"cell": [0, 0], )") +
            R"("featureType": ")" + row.name + R"(", "feature": )" + row.settings + "}]}]}",
        "one.json", *scene);
    ASSERT_TRUE(r.ok()) << r.Message();
    auto* tile = engine::GameObject::FindObjectOfType<game::TileScript>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->featureType, row.type);
    EXPECT_TRUE(tile->featureInterface);
    ASSERT_TRUE(tile->tileTouchCollider);
    // The collider must carry the touch of this very registration; a tile built with its own
    // feature but another type's touch would pass the checks before this one.
    EXPECT_TRUE(tile->tileTouchCollider->featureTouch == feature->touch);
  }
}

TEST_F(ShippedCatalogueTest, AnUnknownFeatureTypeIsToldWithItsPlaceAndTheNamesThereAre) {
  struct Case {
    // Raw JSON with its own quotes, which lets the last case be a number instead of a string.
    const char* featureType;
    const char* message;
  } cases[] = {
      {R"("symbols")", "unknown value \"symbols\" (expected one of "},
      {R"("")", "unknown value \"\" (expected one of "},
      {"1", "expected a string, found a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.featureType);
    engine::Scene* scene = engine::SceneManager::CreateScene("bad");
    // The bad tile is the second of its group, so the index 1 in the expected path shows that the
    // tile itself is located.
    const content::LoadResult r = content::LoadLevelText(
        std::string(
            R"({"boards": [{"places": [".."]}], "groups": [{"tiles": [{"cell": [0, 0]}, )") +
            R"({"cell": [1, 0], "featureType": )" + c.featureType + "}]}]}",
        "levels/bad.json", *scene);
    ASSERT_EQ(r.errors.size(), 1u) << r.Message();
    EXPECT_EQ(r.Message().rfind(
                  std::string("levels/bad.json: /groups/0/tiles/1/featureType: ") + c.message, 0),
              0u)
        << r.Message();
    // A number is refused for its JSON type, before names matter, so only the string cases must
    // list the registered names, closed by a bracket.
    if (std::string(c.featureType) != "1") {
      EXPECT_NE(r.Message().find(content::ShippedCatalogue().FeatureNames() + ")"),
                std::string::npos);
    }
    EXPECT_TRUE(scene->GetRootGameObjects().empty());
  }
}

}  // namespace
