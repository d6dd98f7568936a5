// An ordered table of resource paths and the factories that make them, filled once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace content {

template <class T>
using AssetFactory = std::function<std::unique_ptr<T>()>;

template <class T>
using AssetTable = std::vector<std::pair<std::string, AssetFactory<T>>>;

template <class T>
std::vector<std::string> PathsOf(const AssetTable<T>& table) {
  std::vector<std::string> paths;
  paths.reserve(table.size());
  for (const auto& entry : table) paths.push_back(entry.first);
  return paths;
}

}  // namespace content
