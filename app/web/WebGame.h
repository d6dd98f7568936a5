// The game in a browser page: a WebGL 2 canvas that fills the page, the page's touches, mouse
// and keys, the browser's back, the canvas's size and pixel ratio, the page hidden and shown,
// sound from the player's first touch, and one frame of the front end per animation frame.
// The page (web/index.html) hears of the first frame and of a failure; app/web/page.pre.js
// loads the saves and gives the page's test hook.
//
//   static app::WebGame game;
//   std::string error;
//   if (!game.Start(options, error)) return fail(error);  // the frames run from here on
#pragma once

#include <string>

#include "app/FrontEnd.h"
#include "app/Options.h"
#include "app/web/WebCanvas.h"
#include "app/web/WebInput.h"

namespace app {

class WebGame {
 public:
  // Makes the canvas's context, starts the game on the web platform with the packed levels,
  // listens to the page and starts the animation frames. False and `error` (a line for the
  // player) when the game cannot run in this page.
  bool Start(const Options& options, std::string& error);
  // One animation frame.
  void Frame();

  // The page's events.
  void Back();       // the browser's
  void EscapeKey();  // after the key went to the game as its back
  void PageShown(bool shown);
  void FocusChanged(bool focused);
  void Save();
  // After any of the player's gestures: the browser lets sound start only then.
  void Gesture();

  // The test hook's answers, as JSON: the game's state, and where a finger presses and drags
  // to for a move (CSS pixels of the page).
  std::string StateJson();
  std::string MoveGestureJson(const std::string& moveText);

  WebInput& input() { return input_; }
  session::Session& session() { return game_.session(); }

 private:
  // Follows the canvas's CSS size and the pixel ratio; true when the drawable changed.
  bool RefreshSize();

  FrontEnd game_;
  WebInput input_;
  double cssW_ = 0, cssH_ = 0, pixelRatio_ = 0;
  CanvasPixels px_;
  bool phone_ = false;
  double last_ = 0;  // the last frame's time, ms
  long frames_ = 0;
  long drawn_ = 0;
  bool backFromBrowser_ = false;  // the last back key came from the browser's back
};

}  // namespace app
