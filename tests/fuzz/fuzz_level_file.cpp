// libFuzzer target: any bytes as a level file, opened the way the game opens a file (the
// session starts it: read, validate, build; one session for the run, each file replacing the
// level before) and, when it loads, played for a few frames up to its first full check. A
// refused file must leave nothing built.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/SceneGraph.h"
#include "engine/SceneManager.h"
#include "session/Session.h"

namespace {

std::filesystem::path levelFile;
std::unique_ptr<session::Session> play;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  levelFile = std::filesystem::temp_directory_path() /
              ("tilefold-fuzz-level-" + std::to_string(static_cast<long>(::getpid()))) /
              "fuzzed.json";
  std::filesystem::create_directories(levelFile.parent_path());
  play = std::make_unique<session::Session>();
  std::atexit([] {
    play.reset();
    std::error_code ec;
    std::filesystem::remove_all(levelFile.parent_path(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(levelFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const content::LoadResult r = play->StartFile(levelFile);
  if (!r.ok()) {
    if (r.errors.empty()) std::abort();
    for (engine::Scene* s : engine::SceneManager::loadedScenes())
      if (s != engine::SceneManager::persistentScene() && !s->GetRootGameObjects().empty())
        std::abort();
    return 0;
  }
  // Through the intro to the first check.
  play->WaitUntilPlayable();
  return 0;
}
