// The web game's program: the page's options (app/web/page.pre.js turns the address's query
// into the command line), then the game in the page's canvas.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/Options.h"
#include "app/web/WebGame.h"

namespace {

// The page shows the player why the game cannot run.
int Fail(const std::string& why) {
  std::fprintf(stderr, "tilefold: %s\n", why.c_str());
  EM_ASM(Module.onFailure(UTF8ToString($0)), why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const app::Options options = app::ParseOptions(argc, argv);
  if (!options.error.empty())
    return Fail("The address asks for something the game cannot do: " + options.error);
  // Lives as long as the page: the animation frames call it after main returns.
  static app::WebGame game;
  std::string error;
  if (!game.Start(options, error)) return Fail(error);
  return 0;
}
