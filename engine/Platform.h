// What differs between the desktop, the web and tests, behind one interface: the folder saves
// go to, reading and writing files, the clock, where log lines go and the native services.
// Each world runs on one platform; the engine and the content never call the operating
// system themselves.
//
//   world.SetPlatform(std::make_shared<engine::StdPlatform>("/tmp/saves"));
//   engine::ReadDataFile(path, 1 << 20, text);  // through the current world's platform
//   engine::NativeServices::RequestReview();    // the system's review dialog, where there is one
//
// StdPlatform uses the C++ standard library alone (tests and tools run on it); the desktop
// front end adds what only the system offers (flushing to the disk, the player's folder).
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel;

enum class DataFileStatus { OK, MISSING, NOT_REGULAR, TOO_LARGE, UNREADABLE };

class Platform {
 public:
  virtual ~Platform() = default;

  // The folder the player's progress is kept in.
  virtual std::filesystem::path DataFolder() const = 0;

  // The whole file into `out` when it is a regular file of at most `maxBytes`; anything else
  // (a folder, a device, a pipe) is refused without reading and `out` is left empty.
  virtual DataFileStatus ReadFile(const std::filesystem::path& path, size_t maxBytes,
                                  std::string& out) const = 0;
  // Replaces `folder`/`name` by `content`, making the folder when it is missing, so that a
  // crash at any moment leaves either the old file or the new one whole: "<name>.tmp" is
  // written and flushed, then renamed over the old file. False when it failed: the old file
  // stays and no temporary file is left.
  virtual bool WriteFileAtomically(const std::filesystem::path& folder, const std::string& name,
                                   std::string_view content) = 0;
  // Moves `from` to `to` (replacing a file there); false when it could not.
  virtual bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Removes a regular file, never a folder or what a link points to; true when one went.
  virtual bool RemoveFile(const std::filesystem::path& path) = 0;
  virtual bool Exists(const std::filesystem::path& path) const = 0;

  // Seconds on a clock that never goes back.
  virtual double Now() const = 0;
  // One diagnostic line.
  virtual void WriteLog(LogLevel level, std::string_view line) = 0;
  // Asks the system to show its dialog for reviewing the game.
  virtual void RequestReview() = 0;
};

// The standard library's platform. Files go through std::filesystem and file streams, which
// flush to the system but cannot ask it to reach the disk; log lines go to standard error; a
// review request is one log line.
class StdPlatform : public Platform {
 public:
  // Saves go to `dataFolder`; empty: "tilefold" in the system's temporary folder, so that
  // nothing run on this platform touches a player's progress unless told its folder.
  explicit StdPlatform(std::filesystem::path dataFolder = {});

  std::filesystem::path DataFolder() const override { return dataFolder_; }
  DataFileStatus ReadFile(const std::filesystem::path& path, size_t maxBytes,
                          std::string& out) const override;
  bool WriteFileAtomically(const std::filesystem::path& folder, const std::string& name,
                           std::string_view content) final;
  bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) override;
  bool RemoveFile(const std::filesystem::path& path) override;
  bool Exists(const std::filesystem::path& path) const override;
  double Now() const override;
  void WriteLog(LogLevel level, std::string_view line) override;
  void RequestReview() override;

 protected:
  // The steps of WriteFileAtomically a system can do better: writing the temporary file and
  // making sure it reached the disk (false when either failed), and making a rename in
  // `folder` last.
  virtual bool WriteAndFlush(const std::filesystem::path& file, std::string_view content);
  virtual void FlushFolder(const std::filesystem::path& folder);

 private:
  std::filesystem::path dataFolder_;
};

// The platform a world starts on: one StdPlatform for every world and thread. It keeps no
// state of its own, so sharing it changes nothing between worlds.
std::shared_ptr<Platform> DefaultPlatform();

// The native services the game asks for, on the current world's platform.
class NativeServices {
 public:
  static void RequestReview();
};

}  // namespace engine
