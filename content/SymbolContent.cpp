#include "content/Content.h"

namespace content {

void RegisterSymbolContent() {}

}  // namespace content
