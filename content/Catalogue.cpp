/*
 * Keeps registrations in plain vectors and searches them linearly by name or type. The checks of
 * each Add come before anything is stored, so a refused registration throws and leaves the
 * catalogue as it was. Features are held sorted by type value; mechanisms and resource functions
 * stay in the order they were added.
 */
#include "content/Catalogue.h"

#include <algorithm>
#include <stdexcept>

namespace content {

namespace {

[[noreturn]] void Refuse(const std::string& what) {
  throw std::logic_error("content registration: " + what);
}

}  // namespace

void Catalogue::AddFeature(FeatureRegistration feature) {
  const std::string quoted = "feature type \"" + feature.name + "\"";
  if (feature.name.empty()) Refuse("a feature type without a name");
  if (!feature.build) Refuse(quoted + " has no builder");
  if (FindFeature(feature.name)) Refuse(quoted + " is registered twice");
  if (const FeatureRegistration* other = FindFeature(feature.type))
    Refuse(quoted + " stands for the same EFeatureType value as \"" + other->name + "\"");
  // Finds the first feature with a greater type value to insert before it: with 1, 2 and 5 held, 3
  // goes in front of 5. With none greater the search gives end() and the feature is appended.
  const auto at = std::find_if(features_.begin(), features_.end(), [&](const auto& f) {
    return static_cast<int>(f.type) > static_cast<int>(feature.type);
  });
  features_.insert(at, std::move(feature));
}

void Catalogue::AddMechanism(MechanismRegistration mechanism) {
  const std::string quoted = "mechanism type \"" + mechanism.type + "\"";
  if (mechanism.type.empty()) Refuse("a mechanism type without a name");
  if (!mechanism.build) Refuse(quoted + " has no builder");
  if (FindMechanism(mechanism.type)) Refuse(quoted + " is registered twice");
  mechanisms_.push_back(std::move(mechanism));
}

void Catalogue::AddResources(void (*registerResources)()) {
  if (!registerResources) Refuse("no resources function");
  resources_.push_back(registerResources);
}

// The pointer aims into the vector, so a later AddFeature can leave it dangling.
const FeatureRegistration* Catalogue::FindFeature(std::string_view name) const {
  for (const FeatureRegistration& f : features_)
    if (f.name == name) return &f;
  return nullptr;
}

const FeatureRegistration* Catalogue::FindFeature(game::EFeatureType type) const {
  for (const FeatureRegistration& f : features_)
    if (f.type == type) return &f;
  return nullptr;
}

const MechanismRegistration* Catalogue::FindMechanism(std::string_view type) const {
  for (const MechanismRegistration& m : mechanisms_)
    if (m.type == type) return &m;
  return nullptr;
}

std::string Catalogue::FeatureNames() const {
  return EnumNameList(features_);
}

// Asks the shipped catalogue alone, so a type added just to a copy gives "?".
std::string_view FeatureTypeName(game::EFeatureType type) {
  const FeatureRegistration* f = ShippedCatalogue().FindFeature(type);
  return f ? std::string_view(f->name) : std::string_view("?");
}

}  // namespace content
