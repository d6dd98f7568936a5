#include "content/Content.h"

#include "content/Catalogue.h"
#include "content/SceneChain.h"

namespace content {

// The parts of the content, one file each: each registers its feature types, its mechanism
// types and its per-world resources. A new mechanic is a new file and its line here.
void RegisterTileContent(Catalogue& catalogue);
void RegisterCharacterContent(Catalogue& catalogue);
void RegisterSymbolContent(Catalogue& catalogue);
void RegisterInputContent(Catalogue& catalogue);
void RegisterConnectorContent(Catalogue& catalogue);
void RegisterJoinerContent(Catalogue& catalogue);
void RegisterPivotContent(Catalogue& catalogue);

namespace {

constexpr void (*kParts[])(Catalogue&) = {
    RegisterTileContent,  RegisterCharacterContent, RegisterSymbolContent,
    RegisterInputContent, RegisterConnectorContent, RegisterJoinerContent,
    RegisterPivotContent,
};

Catalogue MakeShippedCatalogue() {
  Catalogue catalogue;
  for (auto registerPart : kParts) registerPart(catalogue);
  return catalogue;
}

}  // namespace

const Catalogue& ShippedCatalogue() {
  // Built once, even with worlds starting in several threads; never changed after.
  static const Catalogue catalogue = MakeShippedCatalogue();
  return catalogue;
}

void RegisterAll() {
  RegisterAssets();
  for (auto registerResources : ShippedCatalogue().resources()) registerResources();
  RegisterSceneChain();
}

}  // namespace content
