// One frame of the game: a simulation step and an offscreen render at 1280x720, on a level
// with 30 tile groups (symbols, so every check has work to do), without multisampling and
// with the desktop's 4x (a software renderer draws at most 2x); then the two halves alone, and
// a frame of the same board with every tile satisfied (every face rippling), and that frame as
// a fast device in high quality shows it (fog, move-area shadows, every tile's soft body; the
// others run as a weak device, like any machine whose frame rates were never measured): what
// the presentation costs.
// The label names the GL renderer. Report the median.
#include <benchmark/benchmark.h>

#include <string>

#ifdef TILEFOLD_HAS_APP
#include <GLES3/gl3.h>

#include "app/GlContext.h"
#include "app/Renderer.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "game/core/PrefsConfig.h"
#include "session/PlayHarness.h"
#endif

namespace {

#ifdef TILEFOLD_HAS_APP

// Shapes that differ from every neighbour's (each tile in conflict, its body still), or one
// shape for all (each satisfied, every face rippling: the deformation is redone every frame);
// then two lone symbols out of sight, either side of the board's centre (the camera's aim),
// keep the level from finishing.
std::string ThirtyGroups(bool rippling) {
  const char* types[] = {"CIRCLE", "SQUARE", "X", "HEXA", "SIX"};
  std::string groups;
  int n = 0;
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 6; ++col, ++n) {
      if (!groups.empty()) groups += ",";
      groups += R"({"name": "G)" + std::to_string(n) + R"(", "tiles": [{"cell": [)" +
                std::to_string(col) + "," + std::to_string(row) +
                R"(], "featureType": "SYMBOLS", "feature": {"symbolType": ")" +
                (rippling ? types[0] : types[n % 5]) + R"("}}]})";
    }
  std::string boards =
      R"({"name": "Top", "places": ["......", "......", "......", "......", "......", "......"]})";
  if (rippling) {
    boards += R"(, {"name": "Away1", "position": [102.5, 100, 97.5], "places": ["."]},
                  {"name": "Away2", "position": [-97.5, -100, -102.5], "places": ["."]})";
    for (const char* away : {"Away1", "Away2"})
      groups += std::string(R"(, {"name": "Lone)") + away + R"(", "board": ")" + away +
                R"(", "tiles": [{"cell": [0, 0], "tileMovingType": "STATIONARY",
                  "featureType": "SYMBOLS", "feature": {"symbolType": "SQUARE"}}]})";
  }
  return R"({"name": "bench_frame", "camera": {"orthographicSize": 5}, "boards": [)" + boards +
         R"(], "groups": [)" + groups + "]}";
}

enum class Part { WHOLE, SIMULATION, RENDERING, RIPPLING, RICH };

void RunFrames(benchmark::State& state, Part part) {
  const int w = 1280, h = 720;
  app::OffscreenContext context;
  if (!context.Create()) {
    state.SkipWithError(("no OpenGL ES 3 context: " + context.error()).c_str());
    return;
  }
  session::PlayHarness play(1, w, h);
  if (part == Part::RICH) {
    engine::BuiltinPreferenceStore& prefs = engine::Prefs::builtin();
    prefs.SetInt(game::PrefsConfig::ANDROID_FPS_MIN, 60);
    prefs.SetInt(game::PrefsConfig::ANDROID_FPS_MAX, 60);
    prefs.SetInt(game::PrefsConfig::BATTERY_SAVE_STATE, 0);
  }
  content::LoadResult r = play.LoadLevelText(
      ThirtyGroups(part == Part::RIPPLING || part == Part::RICH), "bench_frame.json");
  if (!r.ok()) {
    state.SkipWithError(r.Message().c_str());
    return;
  }
  app::Renderer renderer;
  app::OffscreenTarget target;
  if (!renderer.Init() || !target.Resize(w, h)) {
    state.SkipWithError("the renderer could not start");
    return;
  }
  const int samples = static_cast<int>(state.range(0));
  engine::QualitySettings::SetAntiAliasing(samples);
  play.StepSeconds(4);  // past the level's intro
  auto render = [&] {
    renderer.Render(w, h, target.fbo());
    // Wait for the rasteriser, so the frame is measured whole.
    std::vector<uint8_t> px = renderer.ReadPixels(1, 1, target.fbo());
    benchmark::DoNotOptimize(px.data());
  };
  // The driver builds its shader variants on their first use: that is start-up, not a frame.
  for (int i = 0; i < 3; ++i) render();
  for (auto _ : state) {
    if (part != Part::RENDERING) play.Step();
    if (part != Part::SIMULATION) render();
  }
  state.counters["draw_calls"] = renderer.drawCalls();
  state.counters["samples"] = renderer.samples();
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

void BM_Frame(benchmark::State& state) {
  RunFrames(state, Part::WHOLE);
}
void BM_FrameSimulation(benchmark::State& state) {
  RunFrames(state, Part::SIMULATION);
}
void BM_FrameRendering(benchmark::State& state) {
  RunFrames(state, Part::RENDERING);
}
// A whole frame with every tile satisfied and rippling.
void BM_FrameRippling(benchmark::State& state) {
  RunFrames(state, Part::RIPPLING);
}

// The rippling frame on a fast device in high quality.
void BM_FrameRich(benchmark::State& state) {
  RunFrames(state, Part::RICH);
}

// The argument is the anti-aliasing setting.
BENCHMARK(BM_Frame)
    ->Arg(0)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameSimulation)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameRendering)
    ->Arg(0)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameRippling)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameRich)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

#else
// Built without the front end (SDL2, OpenAL, OpenGL ES or stb missing): nothing to draw with.
void BM_Frame(benchmark::State& state) {
  state.SkipWithError("built without the front end");
  for (auto _ : state) {
  }
}
BENCHMARK(BM_Frame);
#endif

}  // namespace

BENCHMARK_MAIN();
