/*
 * Plays scripts on a live level and reports what breaks. Episode loads the level, turns each
 * action into moves or pointer input, lets the board come to rest and then checks it, noting
 * boards for the journal on the way. Replay drives an Episode through a whole script up to the
 * first failure. Shrink calls Replay again and again with parts left out and keeps each shorter
 * script that still fails in the same way.
 */
#include "tools/soak/SoakEpisode.h"

#include <algorithm>
#include <cctype>

#include "content/BoardCheck.h"
#include "game/core/GameManagerScript.h"
#include "session/Move.h"

namespace soak {

namespace {

// Longer than any slide, turn or intro of a sound level: a board still moving then never stops.
constexpr int kSettleFrames = 20 * 60;

// Lets messages that differ only in numbers count as one kind: "tile 3 at 12" and "tile 41 at 7"
// both become "tile  at ". Signs and decimal points stay.
std::string WithoutNumbers(const std::string& line) {
  std::string out;
  for (char c : line)
    if (!std::isdigit(static_cast<unsigned char>(c))) out += c;
  return out;
}

}  // namespace

bool Episode::Start(const SoakScript& script, std::string& error, bool keepHistory) {
  // The pause was made on the old harness's session, so it must go before that harness is replaced
  // below.
  history_.reset();
  points_.clear();
  keepHistory_ = keepHistory;
  play_ = std::make_unique<session::PlayHarness>(script.seed);
  // Made before the level loads, so no history is kept from the first frame on. It lives as long
  // as the episode unless the journal is wanted.
  if (!keepHistory) history_ = std::make_unique<session::Session::HistoryPause>(play_->session());
  const content::LoadResult r =
      script.LevelIsFile() ? play_->LoadLevelFile(script.level) : play_->LoadLevel(script.level);
  if (!r.ok()) {
    error = r.Message();
    return false;
  }
  if (script.startFrames == SoakScript::kStartAfterIntro) {
    play_->session().WaitUntilPlayable();
  } else {
    play_->Step(script.startFrames);
  }
  if (!play_->Manager()) {
    error = "the level has no level manager";
    return false;
  }
  // Notes the starting board, if it is at rest, as the first point for the journal's comparison.
  NotePoint();
  return true;
}

// Adds a point only with history on, and only for a board at rest or finished. Nothing is added
// after a finish, so a finished point is the last one.
void Episode::NotePoint() {
  if (!keepHistory_ || (!points_.empty() && points_.back().finished)) return;
  const session::Session& s = play_->session();
  if (Finished())
    points_.push_back({s.Journal(), "", true});
  else if (s.AtRest())
    points_.push_back({s.Journal(), s.StateKey(), false});
}

void Episode::Steps(const std::vector<PointerStep>& steps) {
  for (const PointerStep& s : steps) {
    switch (s.kind) {
      case PointerStep::Kind::PRESS:
        pointer_ = s.at;
        play_->PressViewport(s.at);
        break;
      case PointerStep::Kind::MOVE:
        pointer_ = s.at;
        play_->MoveViewport(s.at);
        break;
      case PointerStep::Kind::GLIDE: {
        const engine::Vector2 from = pointer_;
        // Starts at 1 because the pointer is already at `from`. With 4 frames it goes to 0.25,
        // 0.5, 0.75 and 1 of the way, so the last move reaches the target.
        for (int i = 1; i <= s.frames; ++i) {
          const float t = static_cast<float>(i) / static_cast<float>(s.frames);
          play_->MoveViewport(from + (s.at - from) * t);
        }
        pointer_ = s.at;
        break;
      }
      case PointerStep::Kind::WAIT:
        play_->Step(s.frames);
        break;
      case PointerStep::Kind::RELEASE:
        play_->Release();
        break;
      // Down and up both go to the session before the single step, so they fall into the same
      // frame. PRESS and RELEASE go through the harness instead.
      case PointerStep::Kind::TAP: {
        pointer_ = s.at;
        const engine::Vector2 px = play_->ViewportToScreen(s.at);
        play_->session().PointerDown(px.x, px.y);
        play_->session().PointerUp(px.x, px.y);
        play_->Step();
        break;
      }
    }
  }
}

// Tests before it steps, so a board already at rest costs no frames. A finished level counts as
// settled, even while it still animates.
bool Episode::Settle() {
  for (int i = 0; i < kSettleFrames; ++i) {
    if (Finished()) return true;
    if (play_->session().AtRest()) return true;
    play_->Step();
  }
  return false;
}

// Checks the board only when the action settles and the level has not finished; otherwise
// `checked` stays false and `broken` empty.
ActionResult Episode::Play(const SoakAction& action) {
  ActionResult result;
  if (action.isSolution) {
    std::string ignored;  // a refused or blocked action is part of random play
    play_->session().Apply(action.solution, &ignored);
  } else {
    Steps(action.steps);
  }
  // The motion goes on into the next action, and a board in the middle of a slide cannot be
  // judged.
  if (!action.settle) return result;
  const bool atRest = Settle();
  // Must come before the return below, or the finish would be missing from the points.
  NotePoint();
  if (Finished()) return result;
  result.checked = true;
  // A board that never stops is a failure itself; the other checks still run and add their lines
  // after it.
  if (!atRest)
    result.broken.push_back("the board is still in motion " + std::to_string(kSettleFrames) +
                            " frames after the action");
  for (std::string& b : content::CheckBoard()) result.broken.push_back(std::move(b));
  return result;
}

// If the level does not load, `loaded` stays false and `error` says why. Passing `journal` keeps
// the history, and its moves are replayed after the actions, even when one of them broke the
// board.
ReplayResult Replay(
    const SoakScript& script,
    const std::function<void(int, const SoakAction&, const ActionResult&)>& onAction,
    JournalReplayResult* journal) {
  ReplayResult out;
  Episode episode;
  if (!episode.Start(script, out.error, journal != nullptr)) return out;
  out.loaded = true;
  for (size_t i = 0; i < script.actions.size(); ++i) {
    const ActionResult r = episode.Play(script.actions[i]);
    if (onAction) onAction(static_cast<int>(i), script.actions[i], r);
    if (!r.broken.empty()) {
      out.failedAction = static_cast<int>(i);
      out.broken = r.broken;
      break;
    }
  }
  out.board = episode.play().StateSummary();
  if (journal) *journal = ReplayJournal(script, episode.points());
  return out;
}

// Looks for the first line of `first` among all lines of `again`, so the order of the checks'
// messages does not matter. An empty list on either side gives false.
bool SameKind(const std::vector<std::string>& first, const std::vector<std::string>& again) {
  if (first.empty()) return false;
  const std::string kind = WithoutNumbers(first.front());
  return std::any_of(again.begin(), again.end(),
                     [&](const std::string& line) { return WithoutNumbers(line) == kind; });
}

// Greedy: each cut that still fails becomes the new best, so the result is short but need not be
// the shortest possible. If nothing can be cut, the failing script comes back as it was.
SoakScript Shrink(const SoakScript& failing, const std::vector<std::string>& broken,
                  int maxReplays) {
  SoakScript best = failing;
  int replays = 0;
  // True when `candidate` still fails the same way; it is then cut after its failing action.
  auto stillFails = [&](SoakScript& candidate) {
    ++replays;
    const ReplayResult r = Replay(candidate);
    if (r.failedAction < 0 || !SameKind(broken, r.broken)) return false;
    // Actions after the failing one play no part: if the third of ten breaks the board, three are
    // kept.
    candidate.actions.resize(static_cast<size_t>(r.failedAction) + 1);
    return true;
  };
  // Tries the usual start after the intro first, as it makes a simpler script to follow.
  if (best.startFrames != SoakScript::kStartAfterIntro) {
    SoakScript calm = best;
    calm.startFrames = SoakScript::kStartAfterIntro;
    if (stillFails(calm)) best = calm;
  }
  // Whole actions first: halves, quarters, ... single ones, until a pass drops nothing.
  size_t chunk = std::max<size_t>(1, best.actions.size() / 2);
  // For 40 actions the chunks are 20, 10, 5, 2 and 1 if nothing drops. Single actions are tried
  // again until a pass drops none, since one removal can make another possible.
  while (replays < maxReplays) {
    bool dropped = false;
    for (size_t start = 0; start < best.actions.size() && replays < maxReplays;) {
      SoakScript candidate = best;
      const size_t end = std::min(start + chunk, candidate.actions.size());
      candidate.actions.erase(candidate.actions.begin() + static_cast<long>(start),
                              candidate.actions.begin() + static_cast<long>(end));
      if (stillFails(candidate)) {
        // `start` stays where it is: the actions behind the removed chunk have moved up to it.
        best = candidate;
        dropped = true;
      } else {
        start += chunk;
      }
    }
    if (chunk > 1)
      chunk /= 2;
    else if (!dropped)
      break;
  }
  // Then the strokes, moves and waits of each gesture that the failure does without.
  for (size_t i = 0; i < best.actions.size() && replays < maxReplays; ++i) {
    // Bounds are read anew each round, because a successful candidate may also have lost actions
    // at its end, even the one being worked on.
    for (size_t j = 0;
         i < best.actions.size() && j < best.actions[i].steps.size() && replays < maxReplays;) {
      const PointerStep::Kind kind = best.actions[i].steps[j].kind;
      SoakScript candidate = best;
      std::vector<PointerStep>& steps = candidate.actions[i].steps;
      steps.erase(steps.begin() + static_cast<long>(j));
      // Press and release stay, so a gesture never loses one half of the pair. They are passed
      // over without spending a replay.
      const bool needed = kind == PointerStep::Kind::PRESS || kind == PointerStep::Kind::RELEASE;
      if (!needed && stillFails(candidate))
        best = candidate;
      else
        ++j;
    }
  }
  return best;
}

}  // namespace soak
