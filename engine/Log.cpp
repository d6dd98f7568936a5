#include "engine/Log.h"

#include <cstdio>

namespace engine {

namespace {
std::function<void(LogLevel, std::string_view)>& Sink() {
  static auto* s = new std::function<void(LogLevel, std::string_view)>();
  return *s;
}
bool g_verbose = false;

void Emit(LogLevel level, std::string_view msg) {
  auto& sink = Sink();
  if (sink) {
    sink(level, msg);
    return;
  }
  if (level == LogLevel::INFO && !g_verbose) return;
  const char* prefix = level == LogLevel::INFO      ? "info"
                       : level == LogLevel::WARNING ? "warning"
                                                    : "error";
  std::fprintf(stderr, "[%s] %.*s\n", prefix, static_cast<int>(msg.size()), msg.data());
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
  Sink() = std::move(sink);
}
void Log::SetVerbose(bool v) {
  g_verbose = v;
}

}  // namespace engine
