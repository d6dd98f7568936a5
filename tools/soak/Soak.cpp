/*
 * Runs random episodes until a limit is reached or the failure callback asks to stop. One random
 * player, seeded once, chooses the first level, each episode's seed and start, and every action,
 * so the order of its draws decides what a seed replays. Each action is added to the script before
 * it is played; a broken board then has its script replayed, shortened if wanted and handed to the
 * callback. With journals on, an episode's points are replayed after it ends.
 */
#include "tools/soak/Soak.h"

#include <chrono>

#include "content/SceneChain.h"
#include "engine/Time.h"
#include "tools/soak/RandomPlayer.h"
#include "tools/soak/SoakEpisode.h"

namespace soak {

namespace {

using Clock = std::chrono::steady_clock;

// The first line names the first thing broken, the following ones the rest, and the last one how
// the failure was found. An empty list gives "?".
std::string Note(const SoakOptions& options, long episode, const std::vector<std::string>& broken) {
  std::string note = "soak reproduction: " + (broken.empty() ? std::string("?") : broken.front());
  for (size_t i = 1; i < broken.size(); ++i) note += "\nalso: " + broken[i];
  note += "\nfound by: soak --seed " + std::to_string(options.seed) + " (episode " +
          std::to_string(episode) + "); replay: soak --replay FILE";
  return note;
}

}  // namespace

SoakStats RunSoak(const SoakOptions& options,
                  const std::function<bool(const SoakFailure&)>& onFailure) {
  SoakStats stats;
  std::vector<std::string> levels = options.levels;
  if (levels.empty()) {
    const content::LoadResult index = content::ReadLevelIndex(levels);
    if (!index.ok() || levels.empty()) {
      // There is no level to play, so the callback's answer is not needed and the script stays
      // empty.
      SoakFailure f;
      f.broken = {"the play order cannot be read: " + index.Message()};
      ++stats.failures;
      onFailure(f);
      return stats;
    }
  }
  const Clock::time_point begin = Clock::now();
  auto outOfTime = [&] {
    return options.seconds > 0 &&
           std::chrono::duration<double>(Clock::now() - begin).count() >= options.seconds;
  };
  auto outOfActions = [&] { return options.actions > 0 && stats.actions >= options.actions; };

  RandomPlayer player(options.seed);
  // Begins at a random level and then goes round the list in order, so different seeds do not all
  // start with the same level.
  size_t next = static_cast<size_t>(player.Below(static_cast<int>(levels.size())));
  bool goOn = true;
  while (goOn && !outOfActions() && !outOfTime()) {
    SoakScript script;
    script.level = levels[next++ % levels.size()];
    // The shift keeps the top 20 bits, a seed from 0 to 1048575.
    script.seed = player.Raw() >> 44;  // short enough to read
    // About three in ten episodes start 0 to 89 frames after loading, so actions also fall into
    // the intro.
    script.startFrames = player.Chance(0.3f) ? player.Below(90) : SoakScript::kStartAfterIntro;
    ++stats.episodes;
    Episode episode;
    std::string error;
    // Replays before shortening, because Shrink can only work on a failure that shows again. The
    // note is written last, onto whichever script is kept. A level that did not load has no
    // actions and skips the replay.
    auto fail = [&](std::vector<std::string> broken) {
      SoakFailure f;
      f.broken = std::move(broken);
      if (!script.actions.empty()) {
        const ReplayResult again = Replay(script);
        f.reproduced = again.failedAction >= 0 && SameKind(f.broken, again.broken);
        if (f.reproduced && options.shrink) script = Shrink(script, f.broken);
      }
      script.note = Note(options, stats.episodes, f.broken);
      f.script = script;
      ++stats.failures;
      goOn = onFailure(f);
    };
    if (!episode.Start(script, error, options.replayJournals)) {
      fail({"the level does not load: " + error});
      // Takes out the level just tried, so it is not loaded and reported over and over. `next` has
      // already moved on, hence the 1 taken off.
      levels.erase(levels.begin() + static_cast<long>((next - 1) % levels.size()));
      if (levels.empty()) break;
      continue;
    }
    int afterFinish = -1;  // actions still played while the finished level animates out
    for (int k = 0; k < options.episodeActions && goOn && !outOfActions(); ++k) {
      script.actions.push_back(player.Next(episode.play()));
      if (options.beforeAction) options.beforeAction(script);
      const ActionResult r = episode.Play(script.actions.back());
      ++stats.actions;
      ++stats.actionsPerLevel[script.level];
      stats.checks += r.checked ? 1 : 0;
      if (!r.broken.empty()) {
        fail(r.broken);
        break;
      }
      if (episode.Finished()) {
        if (afterFinish < 0) {
          ++stats.finishes;
          // Below(3) gives 0, 1 or 2 further actions. With 2, the count goes 2, 1, 0 and the
          // episode ends after two more; with 0 it ends at once.
          afterFinish = player.Below(3);
        }
        if (afterFinish-- == 0) break;
      }
      // Looks at the clock only after every eighth action of an episode, at k = 7, 15 and so on.
      if ((k & 7) == 7 && outOfTime()) break;
    }
    stats.frames += engine::Time::frameCount();
    // A single point has no later board to compare it with.
    if (options.replayJournals && episode.points().size() > 1) {
      const JournalReplayResult j = ReplayJournal(script, episode.points());
      ++stats.journals[j.outcome];
      if (options.onJournal) options.onJournal(script, j);
    }
  }
  stats.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  return stats;
}

}  // namespace soak
