#include "content/Content.h"

namespace content {

void RegisterAll() {
  RegisterAssets();
  RegisterTileContent();
  RegisterSymbolContent();
  RegisterInputContent();
}

}  // namespace content
