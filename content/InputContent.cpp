#include "content/Content.h"

namespace content {

void RegisterInputContent() {}

}  // namespace content
