#!/usr/bin/env bash
# Runs one test program on a private Xvfb display with the openbox window manager, so windows get
# activated and keys travel the way a user's do (without a window manager no window is ever
# active and menu shortcuts never fire). Usage: run-under-x.sh PROGRAM [ARGS...]
set -u
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 0; }
done
fifo_dir=$(mktemp -d)
trap 'kill $wm $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$fifo_dir"' EXIT
# Xvfb picks a free display and writes its number to the descriptor.
exec 3>"$fifo_dir/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$fifo_dir/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$fifo_dir/display")"
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
QT_QPA_PLATFORM=xcb "$@"
