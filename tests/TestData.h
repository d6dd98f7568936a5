// Where the tests' own level files, chains and saves live.
#pragma once

#include <string>
#include <string_view>

namespace tests {

// The tests' data folder with `relative` (starting with "/") appended. The folder's absolute
// path is compiled into TestData.cpp alone, so every other test file compiles the same in any
// clone and the compiler cache serves it.
std::string DataPath(std::string_view relative = {});

}  // namespace tests
