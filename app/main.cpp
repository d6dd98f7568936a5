/*
 * Checks the options before the game runs: bad ones print to stderr and return 2, help returns 0.
 */
#include <iostream>

#include "app/GameApp.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  app::Options options = app::ParseOptions(argc, argv);
  if (!options.error.empty()) {
    std::cerr << "tilefold: " << options.error << "\n" << app::UsageText();
    return 2;
  }
  if (options.help) {
    std::cout << app::UsageText();
    return 0;
  }
  return app::Run(options);
}
