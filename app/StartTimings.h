// Where start-up goes, phase by phase, for `--timings`: the front end marks the end of each
// phase (context, level, shaders, ...) and the report prints one line per phase in
// milliseconds, with the time since the process began. Marks cost nothing when not enabled.
//
//   app::EnableStartTimings();
//   ...; app::MarkStartPhase("context");
//   ...; app::MarkStartPhase("level");
//   app::ReportStartTimings(std::cerr);
#pragma once

#include <iosfwd>

namespace app {

void EnableStartTimings();
// Ends the phase `name` (a literal: it is kept, not copied) and starts the next.
void MarkStartPhase(const char* name);
// "start <phase> <ms>" per phase, then "start total <ms since the process began>".
void ReportStartTimings(std::ostream& out);

}  // namespace app
