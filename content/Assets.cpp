#include "content/Content.h"

namespace content {

void RegisterAssets() {}

}  // namespace content
