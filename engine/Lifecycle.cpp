/*
 * Passes application events on to listening components. Each ApplicationEvents method wraps one
 * callback in a lambda, and Tell applies it in two passes, gathering the active listeners and then
 * calling them.
 */
#include "engine/Lifecycle.h"

#include <functional>

#include "engine/SceneGraph.h"

namespace engine {

namespace {

void Tell(const std::function<void(ApplicationListener&)>& f) {
  // Listeners may create or destroy objects: collect first.
  std::vector<Ref<Component>> listeners;
  GameObject::VisitAll(false, [&](const GameObject& g) {
    for (const auto& c : g.components())
      if (c->isActiveAndEnabled() && dynamic_cast<ApplicationListener*>(c.get()))
        listeners.emplace_back(c.get());
    return true;
  });
  // Activity is not tested again, so a listener disabled by an earlier one is still called; an
  // empty Ref fails the cast and is skipped.
  for (const Ref<Component>& c : listeners)
    if (auto* l = dynamic_cast<ApplicationListener*>(c.get())) f(*l);
}

}  // namespace

void ApplicationEvents::Focus(bool focused) {
  Tell([focused](ApplicationListener& l) { l.OnApplicationFocus(focused); });
}

void ApplicationEvents::Pause(bool paused) {
  Tell([paused](ApplicationListener& l) { l.OnApplicationPause(paused); });
}

void ApplicationEvents::Quit() {
  Tell([](ApplicationListener& l) { l.OnApplicationQuit(); });
}

}  // namespace engine
