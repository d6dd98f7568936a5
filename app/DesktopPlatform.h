// The desktop's platform: the standard library's, with what only the system offers. Files
// reach the disk before a save counts as done (the file and its folder are flushed), a file is
// opened before its kind is checked, so that nothing swapped in between can block a read, and
// the player's progress lives in the user's data folder.
//
//   world.SetPlatform(std::make_shared<app::DesktopPlatform>());
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Platform.h"

namespace app {

class DesktopPlatform : public engine::StdPlatform {
 public:
  DesktopPlatform();

  // $TILEFOLD_DATA_DIR, else $XDG_DATA_HOME/tilefold, else ~/.local/share/tilefold, else
  // ./tilefold; read when the platform is made.
  static std::filesystem::path UserDataFolder();

  engine::DataFileStatus ReadFile(const std::filesystem::path& path, size_t maxBytes,
                                  std::string& out) const override;
  void RequestReview() override;

 protected:
  bool WriteAndFlush(const std::filesystem::path& file, std::string_view content) override;
  void FlushFolder(const std::filesystem::path& folder) override;
};

}  // namespace app
