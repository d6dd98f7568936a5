/*
 * Builds a temporary on-screen message from the result of loading the save, and takes it away
 * again. ShowSaveNotice gets the wording from SaveNoticeText and, unless it is empty, hangs a
 * band, a label and a SaveNotice component on one object. From then on that component's Update
 * fades both and destroys the object.
 */
#include "app/SaveNotice.h"

#include <algorithm>

#include "engine/Renderers.h"
#include "engine/Time.h"

namespace app {

namespace {
const engine::Color kBand{0.05f, 0.05f, 0.08f, 0.7f};
}  // namespace

std::string SaveNoticeText(engine::LoadOutcome outcome) {
  switch (outcome) {
    case engine::LoadOutcome::BACKUP:
      return "Your save was damaged.\nProgress restored from the backup.";
    case engine::LoadOutcome::LOST:
      return "Your save was damaged.\nProgress could not be restored.";
    case engine::LoadOutcome::FRESH:
    case engine::LoadOutcome::SAVE:
      break;
  }
  return "";
}

engine::GameObject* ShowSaveNotice(engine::LoadOutcome outcome) {
  const std::string text = SaveNoticeText(outcome);
  if (text.empty()) return nullptr;
  engine::GameObject* go = engine::GameObject::Create("SaveNotice");
  engine::DontDestroyOnLoad(go);
  // A dark band across the top, wider than any screen, under the text.
  auto* band = go->AddComponent<engine::Image>();
  band->anchor = {0.5f, 0.9f};
  band->size = {8000, 110};
  band->color = kBand;
  band->raycastTarget = false;  // touches go on to the board
  band->sortingOrder = 1000;
  auto* label = go->AddComponent<engine::Text>();
  label->anchor = band->anchor;
  label->size = {560, 110};
  label->fontSize = 30;
  label->text = text;
  label->sortingOrder = band->sortingOrder + 1;
  go->AddComponent<SaveNotice>();
  return go;
}

void SaveNotice::Update() {
  age_ += engine::Time::unscaledDeltaTime();
  // Clamped to 1 until kShownSeconds have passed, then falls in a straight line: at 4.25 s it is
  // (4 + 1 - 4.25) / 1 = 0.75.
  const float alpha = std::clamp((kShownSeconds + kFadeSeconds - age_) / kFadeSeconds, 0.0f, 1.0f);
  // The band is see-through from the start, so it fades from 0.7 and not from 1.
  if (auto* band = GetComponent<engine::Image>()) band->color.a = kBand.a * alpha;
  if (auto* label = GetComponent<engine::Text>()) label->color.a = alpha;
  if (alpha <= 0) engine::Destroy(&gameObject());
}

}  // namespace app
