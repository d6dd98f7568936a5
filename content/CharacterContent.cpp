// The gripping character ("CHARACTER"): its tile, its arms and hands from the level file, and
// its touch. Its settings ("feature"):
//   "hands": ["RIGHT", "UP"]     optional; the sides it reaches to, each at most once
#include <string>
#include <vector>

#include "content/Catalogue.h"
#include "content/FeatureBuilders.h"
#include "game/core/FeatureCharacterScript.h"

namespace content {

namespace {

// One arm per side named; an arm's right vector points where its hand reaches.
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

}  // namespace

void RegisterCharacterContent(Catalogue& catalogue) {
  FeatureRegistration f;
  f.type = game::EFeatureType::CHARACTER;
  f.name = "CHARACTER";
  f.validate = [](const nlohmann::json& settings, ErrorSink& errors) {
    CheckKeys(settings, {"hands"}, errors);
    std::vector<int> angles;
    ReadHands(settings, angles, errors);
  };
  f.build = [](engine::GameObject&, engine::GameObject& holder, const nlohmann::json& settings,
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
  // An unmovable character still takes a press: it grips instead of dragging.
  f.touch.gripsWhenUnmovable = true;
  f.touch.click = game::FeatureCharacterScript::OnTileClick;
  catalogue.AddFeature(std::move(f));
}

}  // namespace content
