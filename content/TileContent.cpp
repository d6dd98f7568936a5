#include <string>
#include <vector>

#include "content/Content.h"
#include "content/FeatureBuilders.h"
#include "content/SceneChain.h"
#include "game/core/FeatureCharacterScript.h"
#include "game/core/FeatureLaserLanternScript.h"
#include "game/core/FeatureNoneScript.h"
#include "game/core/FeaturePlaneRotatorButton.h"
#include "game/core/FeaturePlaneRotatorScript.h"
#include "game/core/FeatureRotator.h"

namespace content {

namespace {

// The passive features have no settings of their own.
template <class T>
FeatureBuilder Passive(const char* objectName) {
  FeatureBuilder b;
  b.validate = [](const nlohmann::json& settings, ErrorSink& errors) {
    CheckKeys(settings, {}, errors);
  };
  b.build = [objectName](engine::GameObject&, engine::GameObject& holder, const nlohmann::json&,
                         ErrorSink&) {
    engine::GameObject::Create(objectName, &holder.transform())->AddComponent<T>();
  };
  return b;
}

// Arrows and laser lanterns carry one of the passive features; the file says which
// ("passive": "NONE" by default, or "CHARACTER", "ROTATOR", "PLANE_ROTATOR",
// "PLANE_ROTATOR_BUTTON").
constexpr EnumName<int> kPassiveNames[] = {
    {"NONE", 0},
    {"CHARACTER", 1},
    {"ROTATOR", 2},
    {"PLANE_ROTATOR", 3},
    {"PLANE_ROTATOR_BUTTON", 4},
};

FeatureBuilder PassiveOfChoice(const char* objectName, bool lantern) {
  FeatureBuilder b;
  b.validate = [](const nlohmann::json& settings, ErrorSink& errors) {
    CheckKeys(settings, {"passive"}, errors);
    int kind = 0;
    ReadEnum(settings, "passive", kind, kPassiveNames, errors);
  };
  b.build = [objectName, lantern](engine::GameObject&, engine::GameObject& holder,
                                  const nlohmann::json& settings, ErrorSink& errors) {
    int kind = 0;
    ReadEnum(settings, "passive", kind, kPassiveNames, errors);
    engine::GameObject* go = engine::GameObject::Create(objectName, &holder.transform());
    switch (kind) {
      case 1:
        go->AddComponent<game::FeatureCharacterScript>();
        break;
      case 2:
        go->AddComponent<game::FeatureRotator>();
        break;
      case 3:
        go->AddComponent<game::FeaturePlaneRotatorScript>();
        break;
      case 4:
        go->AddComponent<game::FeaturePlaneRotatorButton>();
        break;
      default:
        go->AddComponent<game::FeatureNoneScript>();
        break;
    }
    if (lantern) go->AddComponent<game::FeatureLaserLanternScript>();
  };
  return b;
}

// The character reaches with one arm per side it names ("hands": ["RIGHT", "UP"]). An arm's
// right vector points where its hand reaches.
constexpr EnumName<int> kHandSides[] = {
    {"RIGHT", 0},
    {"UP", 90},
    {"LEFT", 180},
    {"DOWN", 270},
};

void ReadHands(const nlohmann::json& settings, std::vector<int>& angles, ErrorSink& errors) {
  auto it = settings.find("hands");
  if (it == settings.end()) return;
  if (!it->is_array()) {
    errors.Error("hands", "expected an array of sides (" + EnumNameList(kHandSides) + ")");
    return;
  }
  ErrorSink at = errors.At("hands");
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& v = (*it)[i];
    int angle = 0;
    if (!v.is_string() || !ParseEnumName(v.get<std::string>(), kHandSides, angle)) {
      at.Error(i, "expected one of " + EnumNameList(kHandSides));
      continue;
    }
    for (int a : angles)
      if (a == angle) at.Error(i, "this side has a hand already");
    angles.push_back(angle);
  }
}

FeatureBuilder Character() {
  FeatureBuilder b;
  b.validate = [](const nlohmann::json& settings, ErrorSink& errors) {
    CheckKeys(settings, {"hands"}, errors);
    std::vector<int> angles;
    ReadHands(settings, angles, errors);
  };
  b.build = [](engine::GameObject&, engine::GameObject& holder, const nlohmann::json& settings,
               ErrorSink& errors) {
    engine::GameObject* go = engine::GameObject::Create("Character", &holder.transform());
    go->AddComponent<game::FeatureCharacterScript>();
    std::vector<int> angles;
    ReadHands(settings, angles, errors);
    for (int angle : angles) {
      engine::GameObject* arm = engine::GameObject::Create(
          "Arm_" + std::string(EnumToName(angle, kHandSides)), &go->transform());
      arm->transform().SetLocalEulerAngles({0, 0, static_cast<float>(angle)});
      engine::GameObject::Create("Hand", &arm->transform());
    }
  };
  return b;
}

}  // namespace

void RegisterTileContent() {
  RegisterFeatureBuilder("NONE", Passive<game::FeatureNoneScript>("FeatureNone"));
  RegisterFeatureBuilder("CHARACTER", Character());
  RegisterFeatureBuilder("PLANE_ROTATOR", Passive<game::FeaturePlaneRotatorScript>("PlaneRotator"));
  // Rotators and plane-rotator buttons get their full builders from the input content; these
  // keep such tiles loadable until then.
  RegisterFeatureBuilder("ROTATOR", Passive<game::FeatureRotator>("Rotator"));
  RegisterFeatureBuilder("PLANE_ROTATOR_BUTTON",
                         Passive<game::FeaturePlaneRotatorButton>("PlaneRotatorButton"));
  RegisterFeatureBuilder("ARROWS", PassiveOfChoice("Arrows", false));
  RegisterFeatureBuilder("LASER_LANTERN", PassiveOfChoice("LaserLantern", true));
  RegisterSceneChain();
}

}  // namespace content
