// Cold start: the built game (the `tilefold` next to this program) started as a child, from
// fork to its exit, for a level to its first frame: written as a PNG offscreen, or shown in a
// window (needs a display: run under `xvfb-run -a`). Reports the wall time (manual time), the
// child's peak resident memory (peak_MB, from wait4) and each phase of its own `--timings`
// (ms_<phase>). The child inherits the environment and the CPUs: measure as CI runs, e.g.
//   LP_NUM_THREADS=2 taskset -c 2,3 build-test/bench_start
// BM_DriverFloor is the same child measure for the least a program drawing with this GL
// driver holds: a context, one tiny program, one triangle into a 1280x720 framebuffer with
// depth, read back: what a software renderer's library costs before the game holds anything.
// With ALSOFT_DRIVERS=null the window makes its sound as on a machine with speakers. The
// level is the argument's index into kLevels.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifdef TILEFOLD_HAS_APP
#include <GLES3/gl3.h>

#include "app/GlContext.h"
#include "app/Renderer.h"
#endif

namespace {

namespace fs = std::filesystem;

const char* kLevels[] = {"6x", "1x"};

fs::path Game() {
  return fs::read_symlink("/proc/self/exe").parent_path() / "tilefold";
}

struct Child {
  bool ok = false;
  double seconds = 0;
  double peakMb = 0;
  std::map<std::string, double> phases;  // ms
};

// Runs the game with `args`, its stderr read for the "start <phase> <ms>" lines.
Child Run(const std::vector<std::string>& args) {
  Child result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  std::vector<char*> argv;
  std::string game = Game().string();
  argv.push_back(game.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto begin = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string err;
  char buf[4096];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) err.append(buf, buf + n);
  close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  result.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("start ", 0) != 0) continue;
    const size_t space = line.rfind(' ');
    std::string name = line.substr(6, space - 6);
    for (char& c : name)
      if (c == ' ') c = '_';
    result.phases[name] = std::atof(line.c_str() + space + 1);
  }
  return result;
}

void Report(benchmark::State& state, const std::vector<std::string>& args) {
  double peak = 0;
  std::map<std::string, double> sums;
  for (auto _ : state) {
    const Child c = Run(args);
    if (!c.ok) {
      state.SkipWithError("the game did not start (see its --timings run by hand)");
      return;
    }
    state.SetIterationTime(c.seconds);
    peak = std::max(peak, c.peakMb);
    for (const auto& [name, ms] : c.phases) sums[name] += ms;
  }
  state.counters["peak_MB"] = peak;
  for (const auto& [name, ms] : sums)
    state.counters["ms_" + name] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
  state.SetLabel(kLevels[state.range(0)]);
}

fs::path Scratch() {
  fs::path dir = fs::temp_directory_path() / ("tilefold_bench_start_" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

void BM_ColdStartToPng(benchmark::State& state) {
  const fs::path dir = Scratch();
  Report(state, {"--level", kLevels[state.range(0)], "--screenshot", (dir / "first.png").string(),
                 "--frames", "1", "--data-dir", dir.string(), "--timings"});
  fs::remove_all(dir);
}

void BM_ColdStartToWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run -a");
    return;
  }
  const fs::path dir = Scratch();
  Report(state, {"--level", kLevels[state.range(0)], "--frames", "1", "--data-dir", dir.string(),
                 "--timings"});
  fs::remove_all(dir);
}

#ifdef TILEFOLD_HAS_APP
// In the child: the least drawing; exit code 0 when the triangle shows.
int DrawOneTriangle() {
  app::OffscreenContext context;
  app::OffscreenTarget target;
  if (!context.Create() || !target.Resize(1280, 720)) return 1;
  const char* vs =
      "#version 300 es\nlayout(location = 0) in vec2 p;\n"
      "void main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
  const char* fs =
      "#version 300 es\nprecision mediump float;\nout vec4 o;\n"
      "void main() { o = vec4(1.0, 0.0, 0.0, 1.0); }\n";
  const GLuint program = glCreateProgram();
  for (auto [type, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    glAttachShader(program, s);
  }
  glLinkProgram(program);
  glUseProgram(program);
  const float triangle[] = {-1, -1, 1, -1, 0, 1};
  GLuint vbo = 0;
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, target.fbo());
  glViewport(0, 0, 1280, 720);
  glEnable(GL_DEPTH_TEST);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  uint8_t centre[4] = {};
  glReadPixels(640, 360, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
  return centre[0] == 255 ? 0 : 2;
}

void BM_DriverFloor(benchmark::State& state) {
  double peak = 0;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) _exit(DrawOneTriangle());
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("no OpenGL ES context, or the triangle did not show");
      return;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    peak = std::max(peak, static_cast<double>(usage.ru_maxrss) / 1024.0);
  }
  state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_DriverFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

}  // namespace

BENCHMARK(BM_ColdStartToPng)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_ColdStartToWindow)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

BENCHMARK_MAIN();
