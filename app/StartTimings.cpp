#include "app/StartTimings.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace app {

namespace {

struct Phase {
  const char* name;
  double at;  // seconds since the process began
};

// One process, one start-up: the marks are the process's own.
bool enabled = false;
std::vector<Phase> phases;

double MonotonicNow() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The process's start on the same clock (field 22 of /proc/self/stat, in clock ticks since
// boot); 0 where it cannot be read, and the first mark then counts from main.
double ProcessStart() {
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  // Fields after the name start at 3 (the state); the start time is field 22.
  for (int i = 3; i < 22 && fields >> field;) ++i;
  unsigned long long ticks = 0;
  if (!(fields >> ticks)) return 0;
  // CLOCK_MONOTONIC and the kernel's boot time agree on Linux but for suspend.
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double sinceBoot =
      static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
  return MonotonicNow() - (sinceBoot - static_cast<double>(ticks) / sysconf(_SC_CLK_TCK));
}

double origin = 0;

}  // namespace

void EnableStartTimings() {
  enabled = true;
  origin = ProcessStart();
  phases.clear();
  phases.push_back({"before main", MonotonicNow()});
}

void MarkStartPhase(const char* name) {
  if (enabled) phases.push_back({name, MonotonicNow()});
}

void ReportStartTimings(std::ostream& out) {
  if (!enabled || phases.empty()) return;
  const double begin = origin > 0 ? origin : phases.front().at;
  double last = begin;
  char line[96];
  for (const Phase& p : phases) {
    std::snprintf(line, sizeof line, "start %s %.1f\n", p.name, (p.at - last) * 1e3);
    out << line;
    last = p.at;
  }
  std::snprintf(line, sizeof line, "start total %.1f\n", (last - begin) * 1e3);
  out << line;
}

}  // namespace app
