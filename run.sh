#!/usr/bin/env bash
# Installs what is missing, builds, and starts Zevarine_replay on the named recording, or on a
# demo recording (made once) when none is named. ./run.sh --marathon starts it on the demo made
# as a marathon recording (heat registration and set-time windows).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"

recording="${1:-}"
demo_options=()
demo="build/demo/demo_heat.qv3"
if [ "$recording" = "--marathon" ]; then
  recording=""
  demo_options=(--marathon)
  demo="build/demo/marathon_demo.qv3"
fi
if [ -z "$recording" ] && [ -x build/bin/make_demo_recording ]; then
  recording="$demo"
  if [ ! -f "$recording" ]; then
    mkdir -p build/demo
    build/bin/make_demo_recording "${demo_options[@]}" "$recording"
  fi
fi

if [ -n "$recording" ]; then
  # The program takes its one argument in quotes, as the original's command line did.
  exec build/bin/Zevarine_replay "\"$(realpath "$recording")\""
fi
exec build/bin/Zevarine_replay
