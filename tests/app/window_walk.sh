#!/usr/bin/env bash
# Runs orvanta's desktop test scene in a window on the current X display (the window test starts
# it under Xvfb) with a run script, holds the Up arrow for a second once the window shows, then
# moves the mouse to the right across the window, and waits for the run to end: its exit status
# is the run's (0 when the script's checks held).
# Arguments: ORVANTA DATA_DIR SCRIPT OUT_DIR.
set -u
orvanta=$1 data=$2 script=$3 out=$4
# The X and D-Bus client libraries keep a few allocations to the end; they are not ours.
ASAN_OPTIONS=detect_leaks=0 "$orvanta" run --window --size 360x640 --data "$data" --offline --mute \
  --scene DesktopTest --script "$script" > "$out/run.log" 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^Orvanta$' | head -1)
if [ -z "$win" ]; then kill "$pid"; echo "no window appeared" >&2; exit 3; fi
sleep 1
xdotool mousemove --window "$win" 100 320
xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool keydown --window "$win" Up
sleep 1
xdotool keyup --window "$win" Up
sleep 0.5
for x in 120 140 160 180 200; do
  xdotool mousemove --window "$win" "$x" 320
  sleep 0.05
done
wait "$pid"
