#include "content/Content.h"
#include "content/Materials.h"
#include "content/Meshes.h"
#include "content/Sprites.h"

namespace content {

void RegisterAssets() {
  RegisterMeshes();
  RegisterMaterials();
  RegisterSprites();
}

}  // namespace content
