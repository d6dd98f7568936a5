/*
 * Plays a recorded list of moves on a newly loaded level and compares the board's state key with
 * those noted during the episode. ReplayJournal picks the points that still lie on the final
 * journal, applies the moves one by one and stops at the first disagreement. The result carries
 * the move's index and both keys, and Describe turns these into a listing of the moves with the
 * differing lines below.
 */
#include "tools/soak/JournalReplay.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "session/PlayHarness.h"

namespace soak {

namespace {

// A set drops repeated lines and sorts them, so two keys are compared by which lines they hold,
// not by order or count.
std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// The lines of `a` that `b` lacks, a few at most.
std::string Missing(const std::string& a, const std::string& b, const char* prefix) {
  const std::set<std::string> other = Lines(b);
  std::string out;
  int shown = 0;
  for (const std::string& line : Lines(a)) {
    if (other.count(line)) continue;
    // Eight lines are shown; a ninth is replaced by "..." and ends the list.
    if (++shown > 8) {
      out += std::string(prefix) + "...\n";
      break;
    }
    out += prefix + line + "\n";
  }
  return out;
}

// True for equal lists and for an empty `a`. The size test must come first, because std::equal
// reads as many elements of `b` as `a` has.
bool IsPrefix(const session::MoveList& a, const session::MoveList& b) {
  return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace

const char* OutcomeName(JournalOutcome outcome) {
  switch (outcome) {
    case JournalOutcome::SAME:
      return "same";
    case JournalOutcome::FINISHED_SOONER:
      return "finished sooner";
    case JournalOutcome::MOVE_FAILED:
      return "move failed";
    case JournalOutcome::DIFFER:
      return "differs";
    case JournalOutcome::NOT_LOADED:
      return "not loaded";
  }
  return "?";
}

// No points gives SAME with an empty journal. Moves are played up to the first difference, failed
// move or early finish.
JournalReplayResult ReplayJournal(const SoakScript& script,
                                  const std::vector<JournalPoint>& points) {
  JournalReplayResult out;
  if (points.empty()) return out;
  out.journal = points.back().journal;
  // An undo or a restart takes the journal back: only the boards since the last time it went
  // back lie on the way of the last journal.
  size_t first = points.size() - 1;
  while (first > 0 && IsPrefix(points[first - 1].journal, points[first].journal)) --first;
  // The same seed as the episode's. The level always starts after its intro here, even if the
  // episode began earlier, since moves need a playable board.
  session::PlayHarness play(script.seed);
  const content::LoadResult r =
      script.LevelIsFile() ? play.LoadLevelFile(script.level) : play.LoadLevel(script.level);
  if (!r.ok()) {
    out.outcome = JournalOutcome::NOT_LOADED;
    out.error = r.Message();
    return out;
  }
  play.session().WaitUntilPlayable();
  size_t next = first;  // the next point to compare
  // Compares every point whose journal is `played` moves long. Several can share one length, for
  // instance when an action wrote no move, and each must match the same board. A finished level is
  // compared by that fact alone, without a key.
  auto compare = [&](size_t played) {
    for (; next < points.size() && points[next].journal.size() <= played; ++next) {
      const JournalPoint& p = points[next];
      if (p.journal.size() < played) continue;  // a point of the same journal passed over
      const bool finished = play.session().Finished();
      const std::string key = finished ? "" : play.session().StateKey();
      if (p.finished == finished && (finished || key == p.key)) continue;
      out.outcome = JournalOutcome::DIFFER;
      out.move = static_cast<int>(played) - 1;
      // The point before this one ended where the differing action began. With points after 3 and
      // 5 moves and a difference at the second, actionFirst is 3 and move is 4, printed as moves
      // 4-5.
      out.actionFirst = next > first ? static_cast<int>(points[next - 1].journal.size()) : 0;
      out.expected = p.finished ? "(finished)" : p.key;
      out.got = finished ? "(finished)" : key;
      return false;
    }
    return true;
  };
  // Checks the starting board before any move. If the first point kept already has moves, nothing
  // is compared yet.
  if (!compare(0)) return out;
  for (size_t i = 0; i < out.journal.size(); ++i) {
    // Reached when moves are left but the level is done. If it finished after move 4 of 5 and no
    // point lies at 4, `i` is 4 here and move becomes 3, printed as move 4.
    if (play.session().Finished()) {
      out.outcome = JournalOutcome::FINISHED_SOONER;
      out.move = static_cast<int>(i) - 1;
      return out;
    }
    std::string error;
    if (!play.session().Apply(out.journal[i], &error)) {
      out.outcome = JournalOutcome::MOVE_FAILED;
      out.move = static_cast<int>(i);
      out.error = error;
      return out;
    }
    // Runs before the finish test of the next round, so a point at exactly this length decides
    // first: unfinished there but finished here is DIFFER.
    if (!compare(i + 1)) return out;
  }
  return out;
}

std::string JournalReplayResult::Describe(const SoakScript& script) const {
  std::ostringstream out;
  out << "journal " << OutcomeName(outcome) << ": level " << script.level << ", seed "
      << script.seed << ", start "
      << (script.startFrames == SoakScript::kStartAfterIntro ? std::string("intro")
                                                             : std::to_string(script.startFrames))
      << "\n";
  if (outcome == JournalOutcome::NOT_LOADED) {
    out << "  " << error << "\n";
    return out.str();
  }
  // The ">" marks the move where things went wrong; with move at -1 no line is marked.
  for (size_t i = 0; i < journal.size(); ++i)
    out << (static_cast<int>(i) == move ? "> " : "  ") << i + 1 << " " << journal[i].ToString()
        << "\n";
  if (outcome == JournalOutcome::MOVE_FAILED) out << "  move " << move + 1 << ": " << error << "\n";
  if (outcome == JournalOutcome::DIFFER) {
    out << "  the boards part after move " << move + 1;
    if (actionFirst < move)
      out << ", the last of moves " << actionFirst + 1 << "-" << move + 1
          << " written since the board last rested";
    out << " (- the episode's, + the replay's):\n"
        << Missing(expected, got, "  - ") << Missing(got, expected, "  + ");
  }
  if (outcome == JournalOutcome::FINISHED_SOONER)
    out << "  the replay finished after move " << move + 1 << "\n";
  return out.str();
}

}  // namespace soak
