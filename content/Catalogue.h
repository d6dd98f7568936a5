// The level files' elements and what makes them: one registration per feature type (a tile's
// "featureType") and per mechanism type (the "type" of a "mechanisms" entry), each with its
// name, its check, its builder and, for features, what a touch on its tile does; and the
// resources each part of the content registers into every engine world.
//
// Each part of the content (TileContent.cpp, SymbolContent.cpp, ...) fills a catalogue with
// its Register function, listed once in Content.cpp. A name is registered once: a second
// registration of a feature name, a feature type or a mechanism type throws instead of
// replacing the first. The shipped catalogue is built on first use and read-only after, one
// for every world and thread; tests make their own and hand it to the loader.
//
//   content::Catalogue catalogue = content::ShippedCatalogue();   // a copy to add to
//   catalogue.AddMechanism({.type = "MARKER", .validate = ..., .build = ...});
//   content::LoadLevelText(text, "test.json", scene, catalogue);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/FeatureBuilders.h"
#include "content/MechanismBuilders.h"
#include "game/core/Enums.h"

namespace content {

class Catalogue {
 public:
  // Each throws std::logic_error on a name or a feature type taken already, an empty name or
  // no builder.
  void AddFeature(FeatureRegistration feature);
  void AddMechanism(MechanismRegistration mechanism);
  // What the part registers into each engine world by path (templates, ...): RegisterAll runs
  // these, in the order they were added.
  void AddResources(void (*registerResources)());

  // Null when none is registered.
  const FeatureRegistration* FindFeature(std::string_view name) const;
  const FeatureRegistration* FindFeature(game::EFeatureType type) const;
  const MechanismRegistration* FindMechanism(std::string_view type) const;

  // In the order of their EFeatureType values.
  const std::vector<FeatureRegistration>& features() const { return features_; }
  const std::vector<MechanismRegistration>& mechanisms() const { return mechanisms_; }
  const std::vector<void (*)()>& resources() const { return resources_; }
  // The feature names for messages: "NONE, SYMBOLS, ARROWS".
  std::string FeatureNames() const;

 private:
  std::vector<FeatureRegistration> features_;
  std::vector<MechanismRegistration> mechanisms_;
  std::vector<void (*)()> resources_;
};

// Every part's registrations (content/Content.cpp), built once on first use; read-only after.
const Catalogue& ShippedCatalogue();

// The shipped name of a feature type ("SYMBOLS"); "?" when none is registered.
std::string_view FeatureTypeName(game::EFeatureType type);

}  // namespace content
