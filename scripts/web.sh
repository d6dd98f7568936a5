#!/usr/bin/env bash
# Installs what is missing, builds the web game into build-web/ and serves it on localhost.
# Run through ./play --web:
#   ./play --web [--port N]    build, print the download size, serve (port 8080 by default)
#   ./play --web --build-only  build and print the download size
#   ./play --web --test        build with the test programs and run them: every test suite
#                              as wasm under node, every shipped level's solution replayed,
#                              and the browser tests in chromium
# JOBS=N sets the parallel jobs of the build and the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=serve
port=8080
while [ $# -gt 0 ]; do
  case $1 in
    --build-only) mode=build ;;
    --test) mode=test ;;
    --port) port=$2; shift ;;
    *) echo "usage: ./play --web [--build-only | --test | --port N]" >&2; exit 2 ;;
  esac
  shift
done

if [ "$mode" = test ]; then
  "$root/scripts/setup-web.sh" build-web -DTILEFOLD_TESTS=ON \
    "-DTILEFOLD_WEB_SUITES=engine;game;content;session;tools"
else
  "$root/scripts/setup-web.sh" build-web -DTILEFOLD_TESTS=OFF
fi

page=$root/build-web/tilefold
cmake -DPAGE_DIR="$page" -P "$root/cmake/WebSize.cmake"

case $mode in
  test)
    cd "$root/build-web"
    ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600 ;;
  serve)
    exec node "$root/web/serve.mjs" "$page" --port "$port" ;;
esac
