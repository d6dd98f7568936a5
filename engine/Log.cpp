/*
 * Sends log lines of every level through Emit, which picks their destination from the current
 * world's LogState: the sink if one is set, otherwise the platform log.
 */
#include "engine/Log.h"

#include "engine/Platform.h"
#include "engine/World.h"

namespace engine {

namespace {

struct LogState {
  std::function<void(LogLevel, std::string_view)> sink;
  bool verbose = false;
};

LogState& S() {
  return World::Current().Module<LogState>(internal::ModuleId::LOG);
}

void Emit(LogLevel level, std::string_view msg) {
  LogState& s = S();
  // A sink gets every line, INFO included, whatever `verbose` says; the platform then gets
  // nothing.
  if (s.sink) {
    s.sink(level, msg);
    return;
  }
  if (level == LogLevel::INFO && !s.verbose) return;
  World::Current().platform().WriteLog(level, msg);
}

}  // namespace

void Log::Info(std::string_view msg) {
  Emit(LogLevel::INFO, msg);
}
void Log::Warning(std::string_view msg) {
  Emit(LogLevel::WARNING, msg);
}
void Log::Error(std::string_view msg) {
  Emit(LogLevel::ERROR, msg);
}
void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink) {
  // An empty function tests false in Emit, which brings back the platform log.
  S().sink = std::move(sink);
}
void Log::SetVerbose(bool v) {
  S().verbose = v;
}

}  // namespace engine
