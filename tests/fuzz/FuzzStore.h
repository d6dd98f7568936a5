// What the two store fuzzers share: a scratch folder per process, and the check that a file
// read as a good save saves again byte for byte and loads with the same outcome.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace tilefold_fuzz {

inline std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

inline int InitStoreFuzzing(const std::string& name) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  Folder() = std::filesystem::temp_directory_path() /
             ("tilefold-fuzz-" + name + "-" + std::to_string(static_cast<long>(::getpid())));
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
  });
  return 0;
}

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class Store>
int LoadAndResave(const std::string& fileName, const uint8_t* data, size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  std::filesystem::create_directories(Folder());
  const std::filesystem::path file = Folder() / fileName;
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Store store(Folder());
  if (store.loadOutcome() != engine::LoadOutcome::SAVE) {
    // Not a good save: lost (there is no backup here), and kept aside, never deleted.
    if (store.loadOutcome() != engine::LoadOutcome::LOST || std::filesystem::exists(file) ||
        !std::filesystem::exists(Folder() / (fileName + ".corrupt-1")))
      std::abort();
    return 0;
  }
  // A good save: saved again it reads back the same.
  if (!store.Save()) std::abort();
  const std::string first = ReadAll(file);
  Store again(Folder());
  if (again.loadOutcome() != engine::LoadOutcome::SAVE || !again.Save() || ReadAll(file) != first)
    std::abort();
  return 0;
}

}  // namespace tilefold_fuzz
