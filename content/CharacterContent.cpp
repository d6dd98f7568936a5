// The gripping character ("CHARACTER"): a tile with a face, and an arm with a hand on each
// side it reaches to. Its settings ("feature"):
//   "hands": ["RIGHT", "UP"]     optional; the sides it reaches to, each at most once. The
//                                first hand is the one the body turns to while it grips.
//
//   Character            FeatureCharacterScript, HandDirectionScript
//     Face               the eyes and the mouth, on the tile's face
//     Arm_<SIDE>         right vector towards the side; its length runs along it
//       Mesh
//       Hand             HandScript, at the arm's end, a little over the face
//         Mesh
#include <string>
#include <vector>

#include "content/Catalogue.h"
#include "content/FaceParts.h"
#include "content/FeatureBuilders.h"
#include "content/MeshBuilder.h"
#include "engine/Renderers.h"
#include "engine/Resources.h"
#include "game/core/FeatureCharacterScript.h"
#include "game/tiles/HandDirectionScript.h"
#include "game/tiles/HandScript.h"
#include "game/tiles/TileOutlineScript.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Where the hand sits on its arm at rest: at the tile's edge, over the face.
constexpr Vector3 kHandAt{0.46f, 0, -(kTileFace + 0.07f)};

// A character is clickable: its rim is a clickable tile's, and gripping changes it.
constexpr const char* kCharacterRim = "Materials/DominoClickableBG";

void Model(GameObject& parent, const char* mesh, std::initializer_list<const char*> materials) {
  GameObject* go = Child("Mesh", parent, {}, Quaternion::Euler(kModelEuler));
  AddMesh(*go, mesh, materials);
}

void BuildCharacter(GameObject& tile, GameObject& holder, const nlohmann::json& settings,
                    ErrorSink& errors) {
  GameObject* character = GameObject::Create("Character", &holder.transform());
  character->AddComponent<game::FeatureCharacterScript>();
  character->AddComponent<game::HandDirectionScript>();
  GameObject* face = Child("Face", *character, {}, Quaternion::Euler(kModelEuler));
  AddMesh(*face, "Models/character_face",
          {"Materials/CharacterEyeMat", "Materials/CharacterPupilMat"});

  std::vector<Side> sides;
  ReadSides(settings, "hands", sides, errors);
  for (Side side : sides) {
    GameObject* arm = Child("Arm_" + SideName(side), *character, {}, RightAlong(side));
    Model(*arm, "Models/character_arm", {"Materials/HandMat"});
    GameObject* hand = Child("Hand", *arm, kHandAt);
    hand->AddComponent<game::HandScript>();
    Model(*hand, "Models/hand", {"Materials/HandMat"});
  }

  if (auto* outline = tile.GetComponentInChildren<game::TileOutlineScript>(true)) {
    engine::MeshRenderer* renderer = outline->GetComponent<engine::MeshRenderer>();
    if (renderer && renderer->materialCount() > 0)
      renderer->SetSharedMaterial(0, engine::Resources::LoadMaterial(kCharacterRim));
  }
}

}  // namespace

void RegisterCharacterContent(Catalogue& catalogue) {
  FeatureRegistration f;
  f.type = game::EFeatureType::CHARACTER;
  f.name = "CHARACTER";
  f.validate = [](const nlohmann::json& settings, ErrorSink& errors) {
    CheckKeys(settings, {"hands"}, errors);
    std::vector<Side> sides;
    ReadSides(settings, "hands", sides, errors);
  };
  f.build = BuildCharacter;
  // An unmovable character still takes a press: it grips instead of dragging.
  f.touch.gripsWhenUnmovable = true;
  f.touch.click = game::FeatureCharacterScript::OnTileClick;
  catalogue.AddFeature(std::move(f));
}

}  // namespace content
