#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zevarine_replay on the named recording, or on a
# demo recording (made when missing or older than its maker) when none is named. ./run.sh
# --marathon starts it on the demo made as a marathon recording (heat registration and set-time
# windows).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"

recording="${1:-}"
demo_options=()
if [ "$recording" = "--marathon" ]; then
  recording=""
  demo_options=(--marathon)
fi
maker=build/bin/make_demo_recording
if [ -z "$recording" ] && [ -x "$maker" ]; then
  # The maker names its demo as a capture program names a heat's recording. The demo is made
  # again when the maker is newer than it, so that a demo left by an earlier build never stands
  # in for the one this build makes (times taken on the old demo go with it).
  recording="build/demo/$("$maker" "${demo_options[@]}" --file-name)"
  if [ ! -f "$recording" ] || [ "$maker" -nt "$recording" ]; then
    mkdir -p build/demo
    "$maker" "${demo_options[@]}" "$recording"
  fi
fi

if [ -n "$recording" ]; then
  # The program takes its one argument in quotes, as the original's command line did.
  exec build/bin/Zevarine_replay "\"$(realpath "$recording")\""
fi
exec build/bin/Zevarine_replay
