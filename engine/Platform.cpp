/*
 * Implements the platform on the C++ standard library, reporting file failures as a status, false
 * or a log line. An atomic write makes the folder, fills a temporary file through WriteAndFlush,
 * renames it over the target and then calls FlushFolder. Those two steps are virtual, so a derived
 * platform can strengthen them while the order stays fixed here. Apart from the data folder set at
 * construction, the class holds no state.
 */
#include "engine/Platform.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Falls back to the current directory when the system names no temporary folder.
fs::path DefaultDataFolder() {
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  return (ec ? fs::path(".") : temp) / "tilefold";
}

}  // namespace

StdPlatform::StdPlatform(fs::path dataFolder)
    : dataFolder_(dataFolder.empty() ? DefaultDataFolder() : std::move(dataFolder)) {}

DataFileStatus StdPlatform::ReadFile(const fs::path& path, size_t maxBytes,
                                     std::string& out) const {
  out.clear();
  // The kind of file is asked for before opening it: opening a pipe would wait for a writer.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Tested before `ec`, because a missing file may set the error code too and would then count as
  // UNREADABLE.
  if (status.type() == fs::file_type::not_found) return DataFileStatus::MISSING;
  if (ec) return DataFileStatus::UNREADABLE;
  if (!fs::is_regular_file(status)) return DataFileStatus::NOT_REGULAR;
  const uintmax_t size = fs::file_size(path, ec);
  if (ec) return DataFileStatus::UNREADABLE;
  if (size > maxBytes) return DataFileStatus::TOO_LARGE;
  std::ifstream in(path, std::ios::binary);
  if (!in) return fs::exists(path, ec) ? DataFileStatus::UNREADABLE : DataFileStatus::MISSING;
  out.reserve(static_cast<size_t>(size));
  char buf[1 << 16];
  // The last read usually comes up short and sets eof and fail together, so the bytes counted by
  // gcount are appended before the stream is tested again. A file of 70000 bytes arrives as 65536
  // and then 4464.
  while (in) {
    in.read(buf, sizeof buf);
    out.append(buf, static_cast<size_t>(in.gcount()));
    // The file may grow while it is read.
    if (out.size() > maxBytes) {
      out.clear();
      return DataFileStatus::TOO_LARGE;
    }
  }
  // Only bad() means a read error; fail() is also set by the normal end of the file.
  if (in.bad()) {
    out.clear();
    return DataFileStatus::UNREADABLE;
  }
  return DataFileStatus::OK;
}

bool StdPlatform::WriteFileAtomically(const fs::path& folder, const std::string& name,
                                      std::string_view content) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The folder's presence decides, not the result of creating it, so an existing folder passes.
  if (!fs::is_directory(folder, ec)) {
    Log::Error("cannot create the folder " + folder.string());
    return false;
  }
  const fs::path target = folder / name;
  // Kept in the target's own folder so that the rename stays within one file system.
  const fs::path tmp = folder / (name + ".tmp");
  bool ok = WriteAndFlush(tmp, content);
  if (ok) {
    fs::rename(tmp, target, ec);
    ok = !ec;
  }
  if (!ok) {
    RemoveFile(tmp);
    Log::Error("writing " + target.string() + " failed; the previous file is kept");
    return false;
  }
  FlushFolder(folder);
  return true;
}

bool StdPlatform::WriteAndFlush(const fs::path& file, std::string_view content) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing writes out what the stream still buffers, so the result is tested only afterwards.
  out.close();
  return !out.fail();
}

void StdPlatform::FlushFolder(const fs::path&) {}

bool StdPlatform::RenameFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

bool StdPlatform::RemoveFile(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link is not a regular file here and stays.
  return fs::is_regular_file(fs::symlink_status(path, ec)) && fs::remove(path, ec);
}

bool StdPlatform::Exists(const fs::path& path) const {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

double StdPlatform::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void StdPlatform::WriteLog(LogLevel level, std::string_view line) {
  const char* prefix = level == LogLevel::INFO      ? "info"
                       : level == LogLevel::WARNING ? "warning"
                                                    : "error";
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "[%s] %.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

void StdPlatform::RequestReview() {
  Log::Info("a review of the game was asked for; this platform has no review dialog");
}

std::shared_ptr<Platform> DefaultPlatform() {
  // Made once, on first use, and never changed: every world may share it.
  static const std::shared_ptr<Platform> platform = std::make_shared<StdPlatform>();
  return platform;
}

void NativeServices::RequestReview() {
  World::Current().platform().RequestReview();
}

}  // namespace engine
