/*
 * Reads and writes the player's files with POSIX calls, and picks the folder they live in from the
 * environment. Reading checks the open descriptor rather than the path, so kind, size and content
 * belong to the same file. Writing reports success only once the content has been flushed and the
 * file closed; FlushFolder flushes the folder's entries but reports nothing.
 */
#include "app/DesktopPlatform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/Log.h"

namespace app {

namespace fs = std::filesystem;
using engine::DataFileStatus;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

DesktopPlatform::DesktopPlatform() : StdPlatform(UserDataFolder()) {}

void DesktopPlatform::RequestReview() {
  // No store to send the player to: one line, shown whether or not the log is verbose.
  WriteLog(engine::LogLevel::INFO,
           "a review of the game was asked for; the desktop has no review dialog");
}

fs::path DesktopPlatform::UserDataFolder() {
  // A variable set to nothing counts as unset and falls through to the next.
  if (auto dir = Env("TILEFOLD_DATA_DIR"); !dir.empty()) return dir;
  if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return fs::path(xdg) / "tilefold";
  if (auto home = Env("HOME"); !home.empty()) return fs::path(home) / ".local/share/tilefold";
  return fs::path(".") / "tilefold";
}

DataFileStatus DesktopPlatform::ReadFile(const fs::path& path, size_t maxBytes,
                                         std::string& out) const {
  out.clear();
  // Non-blocking: opening a pipe must not wait for a writer; it is refused just below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // ENOTDIR means a parent in the path is not a folder, so the file cannot exist: missing, not
  // unreadable.
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? DataFileStatus::MISSING
                                               : DataFileStatus::UNREADABLE;
  DataFileStatus status = DataFileStatus::OK;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    status = DataFileStatus::UNREADABLE;
  } else if (!S_ISREG(st.st_mode)) {
    status = DataFileStatus::NOT_REGULAR;
  } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    status = DataFileStatus::TOO_LARGE;
  } else {
    out.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        status = DataFileStatus::UNREADABLE;
        break;
      }
      if (n == 0) break;
      out.append(buf, static_cast<size_t>(n));
      // The file may grow while it is read.
      if (out.size() > maxBytes) {
        status = DataFileStatus::TOO_LARGE;
        break;
      }
    }
  }
  ::close(fd);
  // A read that failed halfway hands back no partial content.
  if (status != DataFileStatus::OK) out.clear();
  return status;
}

bool DesktopPlatform::WriteAndFlush(const fs::path& file, std::string_view content) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = content.data();
  size_t left = content.size();
  bool ok = true;
  // write may take less than it was given: of 100 bytes it can accept 60, and the next round sends
  // the other 40. A signal before anything is written just repeats the call.
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    ok = n >= 0;
    if (ok) {
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  ok = ok && ::fsync(fd) == 0;
  // close comes first in the test so that the descriptor is released even after a failed write.
  // Its own error counts too, as some file systems report a lost write only there.
  return ::close(fd) == 0 && ok;
}

void DesktopPlatform::FlushFolder(const fs::path& folder) {
  // The rename itself reaches the disk.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

}  // namespace app
