/*
 * Compares video frame numbers, either plainly or around a loop.
 */
#include "app/script/video_frame_window.h"

namespace app {

long long FramesFrom(long long from, long long to, long long loop) {
  // The second remainder lifts negative differences: from 98 to 3 in a loop of 100, -95 becomes 5.
  return loop > 0 ? ((to - from) % loop + loop) % loop : to - from;
}

bool ShownNearPlayer(long long shown, long long asked, long long now, long long tolerance,
                     long long loop) {
  if (loop <= 0) return shown >= asked - tolerance && shown <= now + tolerance;
  return FramesFrom(shown, asked, loop) <= tolerance ||
         FramesFrom(asked, shown, loop) <= FramesFrom(asked, now, loop) + tolerance;
}

}  // namespace app
