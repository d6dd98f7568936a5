// The browser's platform: the player's progress lives in IndexedDB. The page mounts
// emscripten's IDBFS at kDataFolder and loads it before the game starts (app/web/page.pre.js);
// every change to a file (a save, its backup, a damaged file put aside) is copied to IndexedDB
// at once, so a reload or a closed tab keeps it. The save stores' own safety (atomic writes,
// the backup, damaged files kept) works unchanged on top. Log lines go to the console.
//
//   engine::World::Current().SetPlatform(std::make_shared<app::WebPlatform>());
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/Platform.h"

namespace app {

class WebPlatform : public engine::StdPlatform {
 public:
  static constexpr const char* kDataFolder = "/save";

  // `persist` copies the data folder to lasting storage; by default the page's IndexedDB copy,
  // which does nothing where the page mounted none (tests under node).
  explicit WebPlatform(std::function<void()> persist = {});

  bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool RemoveFile(const std::filesystem::path& path) override;
  void WriteLog(engine::LogLevel level, std::string_view line) override;

 protected:
  // A write's rename is done: the new file goes to IndexedDB.
  void FlushFolder(const std::filesystem::path& folder) override;

 private:
  std::function<void()> persist_;
};

}  // namespace app
