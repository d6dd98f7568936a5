// One piece of a joiner's picture: a bar, a dot or a quarter circle. Its type decides the mesh
// and where the positioning child and the active nodes stand (the level editor's operation;
// nothing in play changes a piece).
//
//   piece->SetSymbolJoinerTypeAndActivate(ESymbolJoinerType::BELKA_SIDE);
#pragma once

#include "engine/SceneGraph.h"
#include "game/core/Enums.h"

namespace game {

class SymbolJoinerGroup : public engine::Component {
 public:
  ESymbolJoinerType symbolJoinerType = ESymbolJoinerType::BELKA_SIDE;

  ESymbolJoinerType GetSymbolJoinerType() const { return symbolJoinerType; }
  // Stores the type, switches every node off, gives the piece the type's mesh, places and turns
  // the positioning child and switches on and places the type's nodes. A value outside the
  // enumeration leaves the piece without a mesh and without nodes.
  void SetSymbolJoinerTypeAndActivate(ESymbolJoinerType symbolJoinerTypeIn);
};

}  // namespace game
