#!/usr/bin/env bash
# Runs orvanta in a window on the current X display (the window test starts it under Xvfb),
# grabs the window once the offline splash shows, clicks its Continue button by position and
# waits for the run to end: its exit status is the run's (0 once the main scene loaded).
# Arguments: ORVANTA DATA_DIR OUT_DIR CLICK_X CLICK_Y (window pixels from the top left).
set -u
orvanta=$1 data=$2 out=$3 click_x=$4 click_y=$5
# The X and D-Bus client libraries keep a few allocations to the end; they are not ours.
ASAN_OPTIONS=detect_leaks=0 "$orvanta" run --window --size 360x640 --data "$data" --offline \
  --until-scene Main --seconds 30 > "$out/run.log" 2>&1 &
pid=$!
win=$(timeout 20 xdotool search --sync --name '^Orvanta$' | head -1)
if [ -z "$win" ]; then kill "$pid"; echo "no window appeared" >&2; exit 3; fi
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"
if ! ffmpeg -hide_banner -loglevel error -f x11grab -draw_mouse 0 -video_size "${WIDTH}x${HEIGHT}" \
    -i "$DISPLAY+$X,$Y" -frames:v 1 -y "$out/window.png"; then
  kill "$pid"; echo "the window could not be grabbed" >&2; exit 4
fi
xdotool mousemove --window "$win" "$click_x" "$click_y" click 1
wait "$pid"
