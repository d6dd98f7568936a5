/*
 * Builds test data paths by plain joining; no separator is added.
 */
#include "tests/TestData.h"

namespace tests {

std::string DataPath(std::string_view relative) {
  return std::string(TILEFOLD_TEST_DATA) + std::string(relative);
}

}  // namespace tests
