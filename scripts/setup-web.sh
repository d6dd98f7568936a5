#!/usr/bin/env bash
# Installs what the web build needs, then configures and builds it with emscripten.
#   Debian: emscripten (its clang, libc++ and binaryen), brotli for the size report, fonttools
#   to subset the font, chromium for the browser tests, and the headers the game builds on.
#   npm: Playwright's core (pinned in web/package-lock.json) into web/node_modules; it drives
#   Debian's chromium and downloads no browser.
# Usage: [JOBS=N] scripts/setup-web.sh BUILD_DIR [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift

"$root/scripts/install-packages.sh" cmake ninja-build ccache nlohmann-json3-dev googletest \
  libstb-dev fonts-dejavu-core emscripten binaryen brotli fonttools chromium

# Playwright needs node 20; emscripten's linker needs Debian's node modules.
node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ]; then
  echo "The web tests need node 20 or newer; this machine has $(node --version)." >&2
  exit 1
fi
export NODE_PATH=/usr/share/nodejs
web="$root/web"
if [ ! -f "$web/node_modules/.package-lock.json" ] ||
  [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  echo "Installing the browser test rig (npm ci in web/)"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
fi

jobs=${JOBS:-$(nproc)}
emcmake cmake -S "$root" -B "$root/$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" "$@" >/dev/null
cmake --build "$root/$build" -j "$jobs"
