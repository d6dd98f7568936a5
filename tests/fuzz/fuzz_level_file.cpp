// libFuzzer target: any bytes as a level file, loaded the way the game loads a file (read,
// validate, build) and, when it loads, played for a few frames up to its first full check.
// A refused file must leave nothing built.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/Content.h"
#include "content/LevelLoader.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"

namespace {

std::filesystem::path LevelFile() {
  static const std::filesystem::path file = [] {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tilefold-fuzz-level-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(dir);
    return dir / "fuzzed.json";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  engine::Runtime::Reset();
  content::RegisterAll();
  // Made before the clean-up is registered, so that it outlives it.
  LevelFile();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(LevelFile().parent_path(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(LevelFile(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Runtime::Reset();
  engine::Scene* scene = engine::SceneManager::CreateScene("fuzzed");
  const content::LoadResult r = content::LoadLevelFile(LevelFile(), *scene);
  if (!r.ok()) {
    if (r.errors.empty() || !scene->GetRootGameObjects().empty()) std::abort();
    return 0;
  }
  engine::Runtime::StepFrames(3);
  return 0;
}
