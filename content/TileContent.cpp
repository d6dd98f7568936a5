// The passive features of the level files: "NONE", "PLANE_ROTATOR", and "ARROWS" and
// "LASER_LANTERN", which carry one of the passive features.
#include <string>

#include "content/Catalogue.h"
#include "content/FeatureBuilders.h"
#include "game/core/FeatureCharacterScript.h"
#include "game/core/FeatureLaserLanternScript.h"
#include "game/core/FeatureNoneScript.h"
#include "game/core/FeaturePlaneRotatorButton.h"
#include "game/core/FeaturePlaneRotatorScript.h"
#include "game/core/FeatureRotator.h"

namespace content {

namespace {

using game::EFeatureType;

// The passive features have no settings of their own.
template <class T>
FeatureRegistration Passive(EFeatureType type, const char* name, const char* objectName) {
  FeatureRegistration f;
  f.type = type;
  f.name = name;
  f.validate = [](const nlohmann::json& settings, ErrorSink& errors) {
    CheckKeys(settings, {}, errors);
  };
  f.build = [objectName](engine::GameObject&, engine::GameObject& holder, const nlohmann::json&,
                         ErrorSink&) {
    engine::GameObject::Create(objectName, &holder.transform())->AddComponent<T>();
  };
  return f;
}

// Arrows and laser lanterns carry one of the passive features; the file says which
// ("passive": "NONE" by default, or "CHARACTER", "ROTATOR", "PLANE_ROTATOR",
// "PLANE_ROTATOR_BUTTON"). The tile's touch is that of its own type, not of the one carried.
using AddPassive = void (*)(engine::GameObject&);

template <class T>
void Add(engine::GameObject& go) {
  go.AddComponent<T>();
}

constexpr EnumName<AddPassive> kPassiveNames[] = {
    {"NONE", Add<game::FeatureNoneScript>},
    {"CHARACTER", Add<game::FeatureCharacterScript>},
    {"ROTATOR", Add<game::FeatureRotator>},
    {"PLANE_ROTATOR", Add<game::FeaturePlaneRotatorScript>},
    {"PLANE_ROTATOR_BUTTON", Add<game::FeaturePlaneRotatorButton>},
};

FeatureRegistration PassiveCarrier(EFeatureType type, const char* name, const char* objectName,
                                   bool lantern) {
  FeatureRegistration f;
  f.type = type;
  f.name = name;
  f.validate = [](const nlohmann::json& settings, ErrorSink& errors) {
    CheckKeys(settings, {"passive"}, errors);
    AddPassive add = nullptr;
    ReadEnum(settings, "passive", add, kPassiveNames, errors);
  };
  f.build = [objectName, lantern](engine::GameObject&, engine::GameObject& holder,
                                  const nlohmann::json& settings, ErrorSink& errors) {
    AddPassive add = Add<game::FeatureNoneScript>;
    ReadEnum(settings, "passive", add, kPassiveNames, errors);
    engine::GameObject* go = engine::GameObject::Create(objectName, &holder.transform());
    add(*go);
    if (lantern) go->AddComponent<game::FeatureLaserLanternScript>();
  };
  return f;
}

}  // namespace

void RegisterTileContent(Catalogue& catalogue) {
  catalogue.AddFeature(Passive<game::FeatureNoneScript>(EFeatureType::NONE, "NONE", "FeatureNone"));
  FeatureRegistration planeRotator = Passive<game::FeaturePlaneRotatorScript>(
      EFeatureType::PLANE_ROTATOR, "PLANE_ROTATOR", "PlaneRotator");
  planeRotator.touch.click = game::FeaturePlaneRotatorScript::OnTileClick;
  catalogue.AddFeature(std::move(planeRotator));
  catalogue.AddFeature(PassiveCarrier(EFeatureType::ARROWS, "ARROWS", "Arrows", false));
  catalogue.AddFeature(
      PassiveCarrier(EFeatureType::LASER_LANTERN, "LASER_LANTERN", "LaserLantern", true));
}

}  // namespace content
