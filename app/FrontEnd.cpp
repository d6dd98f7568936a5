#include "app/FrontEnd.h"

#include "app/AudioDevice.h"
#include "app/SaveNotice.h"
#include "app/StartTimings.h"
#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "engine/Renderers.h"
#include "game/flow/NewHUDFPS.h"

namespace app {

namespace {

// The desktop's starting quality; the game's own quality settings change it later.
constexpr int kStartAntiAliasing = 4;

}  // namespace

FrontEnd::FrontEnd() = default;
FrontEnd::~FrontEnd() = default;

bool FrontEnd::Start(const Options& o, const Display& display, std::string& error) {
  session::SessionOptions options;
  options.seed = o.seed.value_or(display.seed);
  options.width = display.width;
  options.height = display.height;
  options.dpi = display.dpi;
  options.platform = display.platform;
  options.antiAliasing = kStartAntiAliasing;
  options.dataFolder = o.dataDir.empty() ? display.dataFolder : std::filesystem::path(o.dataDir);
  // A hint asked for answers at once: it was searched while the player looked.
  options.hintsAhead = true;
  session_ = std::make_unique<session::Session>(options);
  if (!session::Open(*session_, {o.level, o.file, o.moves, o.replay}, error)) return false;
  MarkStartPhase("level");
  session_->MakeCurrent();
  renderer_ = std::make_unique<Renderer>();
  if (!renderer_->Init()) {
    error = "the renderer could not start";
    return false;
  }
  if (o.fps) ShowFrameCounter();
  // Progress restored from the backup, or lost: the player hears of it.
  ShowSaveNotice(engine::Prefs::file().loadOutcome());
  if (display.sound) StartSound();
  MarkStartPhase("sound");
  return true;
}

void FrontEnd::ShowFrameCounter() {
  // It outlives the level: the counter goes on from one level to the next.
  engine::GameObject* go = engine::GameObject::Create("HUDFPS");
  engine::DontDestroyOnLoad(go);
  auto* text = go->AddComponent<engine::Text>();
  text->anchor = {1, 1};
  text->pivot = {1, 1};
  text->offset = {-24, -24};
  text->size = {520, 60};
  text->fontSize = 36;
  text->align = engine::TextAlign::RIGHT;
  text->sortingOrder = 1000;
  go->AddComponent<game::NewHUDFPS>();
}

void FrontEnd::StartSound() {
  if (sound_) return;
  sound_ = true;
  session_->MakeCurrent();
  audio_ = CreateDeviceAudio();
  if (audio_) engine::AudioManager::SetBackend(audio_);
}

int FrontEnd::Frame(double realSeconds, int width, int height, unsigned framebuffer) {
  const int steps = Advance(realSeconds);
  Draw(width, height, framebuffer);
  return steps;
}

int FrontEnd::Advance(double realSeconds) {
  const int steps = session_->Frame(realSeconds);
  // Music once the level has run its first frames: it may bring playlists of its own.
  if (sound_ && !musicStarted_ && engine::Time::frameCount() >= 2) {
    StartMusic();
    musicStarted_ = true;
  }
  return steps;
}

void FrontEnd::Draw(int width, int height, unsigned framebuffer) {
  // The renderer draws what the current world's scenes hold.
  session_->MakeCurrent();
  renderer_->Render(width, height, framebuffer);
  // The sounds are made once the first picture is out.
  if (audio_) audio_->StartSynthesis();
}

void FrontEnd::Close() {
  if (!session_) return;
  session_->Quit();
  if (audio_) engine::AudioManager::SetBackend(nullptr);
  audio_.reset();
}

}  // namespace app
