#include "session/HeadlessRun.h"

#include <ostream>

#include "engine/DataFile.h"
#include "session/Session.h"

namespace session {

namespace {

bool ReadMoves(const std::filesystem::path& path, MoveList& moves, std::string& error) {
  std::string text;
  const engine::DataFileStatus status = engine::ReadDataFile(path, 4 << 20, text);
  if (status != engine::DataFileStatus::OK) {
    error = engine::DescribeDataFileStatus(status);
    return false;
  }
  return ParseMoveList(text, moves, error);
}

}  // namespace

int RunHeadless(const HeadlessRun& run, std::ostream& out, std::ostream& err) {
  MoveList moves;
  std::string error;
  if (!run.moves.empty() && !ReadMoves(run.moves, moves, error)) {
    err << run.moves.string() << ": " << error << "\n";
    return 1;
  }
  SessionOptions options;
  options.seed = run.seed;
  options.width = run.width;
  options.height = run.height;
  options.dataFolder = run.dataFolder;
  Session game(options);
  const content::LoadResult loaded =
      run.file.empty() ? game.StartLevel(run.level) : game.StartFile(run.file);
  if (!loaded.ok()) {
    err << loaded.Message() << "\n";
    return 1;
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    if (!game.Apply(moves[i], &error)) {
      err << "move " << i + 1 << " " << moves[i].ToString() << ": " << error << "\n"
          << game.StateSummary();
      return 1;
    }
  }
  int ran = 0;
  for (; ran < run.frames && !game.QuitRequested(); ++ran) game.Step();
  const bool saved = game.Save();
  out << game.StateSummary() << "ran " << game.levelName() << " for " << ran << " frames";
  if (!moves.empty()) out << " after " << moves.size() << " moves";
  out << "\n";
  if (!saved) err << "the saves could not be written to " << game.dataFolder().string() << "\n";
  return 0;
}

}  // namespace session
