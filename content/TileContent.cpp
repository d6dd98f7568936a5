#include "content/Content.h"

namespace content {

void RegisterTileContent() {}

}  // namespace content
