// The scenes around the levels: the logo scene (the maker's logo, then the splash), the boot
// scene (the in-level menu, the save listener and the boot object, all persistent) and the
// root scene (the level-select glue with its screen and "Camera 2D").
//
//   // A button beside the menu button, shown and hidden with it (undo, hints):
//   UndoButton* undo = content::AddBarButton<UndoButton>(*ui, "UndoButton", "Sprites/UI/undo");
#pragma once

#include <string>

#include "engine/SceneGraph.h"
#include "game/flow/UIScript.h"

namespace content {

void BuildLogoScene(engine::Scene& scene);
void BuildBootScene(engine::Scene& scene);
void BuildRootScene(engine::Scene& scene);

// The object of a menu button: a hit area with the control, and the inner image (the icon).
engine::GameObject* MakeMenuButtonObject(engine::Transform& parent, const std::string& name,
                                         const std::string& iconPath);

// Places a button's hit area and icon together; anchor, pivot and offset as UIElement's.
void PlaceButton(engine::GameObject& button, engine::Vector2 anchor, engine::Vector2 pivot,
                 engine::Vector2 offset);

// Puts a button at `slot` of the bar (0: the menu button).
void PlaceInBar(engine::GameObject& button, int slot);

// The next button of the bar that starts with the menu button, at the screen's top left.
template <class T>
T* AddBarButton(game::UIScript& ui, const std::string& name, const std::string& iconPath) {
  engine::GameObject* go = MakeMenuButtonObject(ui.transform(), name, iconPath);
  PlaceInBar(*go, static_cast<int>(ui.barButtons.size()) + 1);
  T* button = go->AddComponent<T>();
  ui.barButtons.emplace_back(button);
  return button;
}

}  // namespace content
