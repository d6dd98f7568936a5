#!/usr/bin/env bash
# Installs what the build needs from Debian's packages, then configures and builds.
# Usage: [JOBS=N] scripts/setup.sh BUILD_DIR [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift

packages=(cmake ninja-build g++ pkg-config ccache nlohmann-json3-dev libgtest-dev libgmock-dev
  libbenchmark-dev libsdl2-dev libgles-dev libegl-dev libopenal-dev libstb-dev
  libegl-mesa0 libgl1-mesa-dri fonts-dejavu-core)
# The fuzzers build with clang and its libFuzzer runtime; only that build needs them.
case " $* " in
  *" -DTILEFOLD_FUZZ=ON "*) packages+=(clang libclang-rt-14-dev) ;;
esac
"$root/scripts/install-packages.sh" "${packages[@]}"

jobs=${JOBS:-$(nproc)}
cmake -S "$root" -B "$root/$build" -G Ninja "$@" >/dev/null
ln -sfn "$build/compile_commands.json" "$root/compile_commands.json"
cmake --build "$root/$build" -j "$jobs"
