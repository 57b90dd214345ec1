#!/usr/bin/env bash
# Installs what is missing, builds everything (warnings as errors) and runs every test.
# ZV_SANITIZE=1 ./test.sh builds and runs the tests under AddressSanitizer and UBSan instead.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

build=build
extra=(-DZV_BUILD_TESTS=ON -DZV_BUILD_BENCH=ON)
if [ "${ZV_SANITIZE:-0}" = "1" ]; then
  build=build-asan
  extra+=(-DZV_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi

cmake -S . -B "$build" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --no-tests=error --output-on-failure -j "$(nproc)" --timeout 300
