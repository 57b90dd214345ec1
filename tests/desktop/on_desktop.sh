#!/usr/bin/env bash
# on_desktop.sh WIDTHxHEIGHT COMMAND...: runs the command on an X server of its own (Xvfb) of
# that size, with a window manager (openbox) framing its windows, as on an operator's desktop.
set -euo pipefail
size=$1
shift
logs=$(mktemp -d)
Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp -noreset >"$logs/display" 2>"$logs/xvfb.log" &
server=$!
manager=""
cleanup() {
  if [ -n "$manager" ]; then kill "$manager" 2>/dev/null || true; fi
  kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$logs"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$logs/display" ] && break
  sleep 0.1
done
if [ ! -s "$logs/display" ]; then
  cat "$logs/xvfb.log" >&2
  echo "on_desktop: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n 1 "$logs/display")"
openbox --sm-disable >"$logs/openbox.log" 2>&1 &
manager=$!
# The window manager is up once it tells the current desktop.
for _ in $(seq 100); do
  xdotool get_desktop >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 0.3
export QT_QPA_PLATFORM=xcb
"$@"
