// Diagnostic lines; they carry no behaviour. Tests may capture them. The sink and the verbose
// switch belong to the current world; without a sink, lines go to the world's platform.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { INFO, WARNING, ERROR };

class Log {
 public:
  static void Info(std::string_view msg);
  static void Warning(std::string_view msg);
  static void Error(std::string_view msg);
  // Replaces the sink (default: the platform's log, INFO only when verbose). Null restores it.
  static void SetSink(std::function<void(LogLevel, std::string_view)> sink);
  static void SetVerbose(bool v);
};

}  // namespace engine
