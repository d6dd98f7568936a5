// Pointer and key state. The front end or a test feeds it; the game only reads it.
// Positions are pixels, origin bottom left (as screen points of the camera).
#pragma once

#include "engine/Math.h"

namespace engine {

// CTRL and SHIFT stand for either of the pair; held modifiers are read with GetKey.
enum class Key { ESCAPE, SPACE, RETURN, F11, R, M, Z, Y, H, CTRL, SHIFT, COUNT };

class Input {
 public:
  // Read by the game. Button 0 is the primary pointer (mouse or first touch), 1 the secondary.
  static Vector2 mousePosition();
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonUp(int button);    // released this frame
  static Vector2 mouseScrollDelta();
  static bool GetKeyDown(Key k);
  static bool GetKey(Key k);
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);
  static int touchCount();  // 1 while the primary pointer is a held touch, else 0

  // Fed by the front end or tests; takes effect for the coming frame.
  static void SetPointerPosition(Vector2 pixels);
  static void PressPointer(int button = 0);
  static void ReleasePointer(int button = 0);
  static void SetTouch(bool isTouch);  // the primary pointer is a finger
  static void AddScroll(Vector2 delta);
  static void PressKey(Key k);
  static void ReleaseKey(Key k);

  // Clears this frame's down/up flags, scroll and key presses (the main loop calls it).
  static void EndFrame();
  static void Reset();
};

}  // namespace engine
