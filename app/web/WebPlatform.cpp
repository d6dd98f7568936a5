/*
 * Adds a call to persist_ after each rename or removal that succeeds, and on every folder flush.
 * The base class does the file work first, so the copy starts from the changed folder; a failed
 * operation asks for none.
 */
#include "app/web/WebPlatform.h"

#include <emscripten.h>

#include <string>

#include "engine/Log.h"

namespace app {

namespace {

// The page's copy to IndexedDB; one at a time, a request during a copy starts another after it.
EM_JS(void, PersistSaves, (), {
  if (Module.persistSaves) Module.persistSaves();
});

}  // namespace

// An empty function is replaced here, so the other methods call persist_ without checking it.
WebPlatform::WebPlatform(std::function<void()> persist)
    : StdPlatform(kDataFolder), persist_(persist ? std::move(persist) : PersistSaves) {}

bool WebPlatform::RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  const bool ok = StdPlatform::RenameFile(from, to);
  if (ok) persist_();
  return ok;
}

bool WebPlatform::RemoveFile(const std::filesystem::path& path) {
  const bool ok = StdPlatform::RemoveFile(path);
  if (ok) persist_();
  return ok;
}

void WebPlatform::FlushFolder(const std::filesystem::path&) {
  persist_();
}

void WebPlatform::WriteLog(engine::LogLevel level, std::string_view line) {
  const int flags = EM_LOG_CONSOLE | (level == engine::LogLevel::ERROR     ? EM_LOG_ERROR
                                      : level == engine::LogLevel::WARNING ? EM_LOG_WARN
                                                                           : 0);
  // The length is passed along because a string_view need not end in a null character.
  emscripten_log(flags, "%.*s", static_cast<int>(line.size()), line.data());
}

}  // namespace app
