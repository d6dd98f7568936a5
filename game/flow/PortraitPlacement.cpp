/*
 * Keeps two places, the scene's own and the portrait one, and writes the fitting one to all the
 * object's images at the start and whenever the orientation flips. A square screen counts as
 * landscape.
 */
#include "game/flow/PortraitPlacement.h"

#include "engine/Renderers.h"
#include "engine/Time.h"

namespace game {

bool PortraitPlacement::IsPortrait() {
  return engine::Screen::height() > engine::Screen::width();
}

void PortraitPlacement::Start() {
  // Must run before Apply, which overwrites these values on the image.
  if (const engine::Image* img = GetComponentInChildren<engine::Image>(true))
    landscape_ = {img->anchor, img->pivot, img->offset};
  Apply(IsPortrait());
}

void PortraitPlacement::Update() {
  if (IsPortrait() != upright_) Apply(IsPortrait());
}

void PortraitPlacement::Apply(bool upright) {
  upright_ = upright;
  const Place& p = upright ? portrait : landscape_;
  for (engine::Image* img : GetComponentsInChildren<engine::Image>(true)) {
    img->anchor = p.anchor;
    img->pivot = p.pivot;
    img->offset = p.offset;
  }
}

}  // namespace game
