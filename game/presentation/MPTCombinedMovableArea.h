// The combined mesh of a board's move area: it flies in when the level starts (from above the
// board when `fromUp`, from below otherwise) and wobbles with a ripple until it settles. Under
// the level-in override ("OVERRIDE_LEVEL_IN_ANIMATION") it flies in without the ripple.
#pragma once

#include <memory>
#include <string>

#include "engine/Deform.h"
#include "engine/Resources.h"
#include "engine/SceneGraph.h"

namespace game {

class MPTCombinedMovableArea : public engine::Component {
 public:
  engine::Ref<engine::RippleModifier> ripple;
  engine::Ref<engine::ModifierHost> deformDriver;
  engine::Vector3 originalPosition, targetPosition;
  // The same on the board: the area flies in on its board, which may be flying in itself.
  engine::Vector3 originalLocalPosition, targetLocalPosition;
  float amp = 0.1f, amp2 = 0.1f, flex = 0.05f, wave = 6, speed = 0.5f;
  bool fromUp = false;
  // The mesh made for this area, when the level built one.
  std::unique_ptr<engine::Mesh> combinedMesh;

  static constexpr float kFlyDistance = 10;
  static constexpr float kFlySeconds = 2;
  static constexpr float kStartFlex = 10;
  static constexpr const char* kMeshFolder = "ModelsMPT/";

  void Awake() override;
  void Start() override;

  void AnimateOut();
  // Chooses the fly-in's side again, before the area's first frame.
  void SetFromUp(bool up);
  // A level-preparation step: the prepared mesh "ModelsMPT/<scene>_<area>" instead of the
  // deformed one, without the deformers.
  static void RemoveDeformersAndRefreshMesh(MPTCombinedMovableArea& movableArea);

  // Where the fly-in starts: 10 along the board's forward, towards the camera when `fromUp`.
  static engine::Vector3 StartOf(engine::Vector3 position, engine::Vector3 forward, bool fromUp);

 private:
  void PlaceAtStart();
  void AttachDeformers();
  void RemoveDeformers();
};

}  // namespace game
