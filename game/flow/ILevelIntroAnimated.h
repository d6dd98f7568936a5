// A mechanism with an entrance of its own (multi-plane rotators, movable plane rails): the
// level animation manager starts it with the level's intro, after the flying objects, before
// the level's first frame.
#pragma once

namespace game {

class ILevelIntroAnimated {
 public:
  virtual ~ILevelIntroAnimated() = default;
  virtual void StartAnimateLevelStart() = 0;
};

}  // namespace game
