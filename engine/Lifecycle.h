// The application's life as the system tells it: focus gained and lost, paused (sent to the
// background) and resumed, quitting. The front end reports it; every active component that
// listens hears it, in hierarchy order.
//
//   class Saver : public engine::Component, public engine::ApplicationListener {
//     void OnApplicationPause(bool paused) override { Save(); }
//   };
//   engine::ApplicationEvents::Pause(true);  // the front end: the game went to the background
#pragma once

namespace engine {

class ApplicationListener {
 public:
  virtual ~ApplicationListener() = default;
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}
};

class ApplicationEvents {
 public:
  static void Focus(bool focused);
  static void Pause(bool paused);
  static void Quit();
};

}  // namespace engine
