#pragma once

namespace app {

// Frames from `from` to `to` of a video; a looping one of `loop` frames starts again at 0, so
// they are counted across the loop.
long long FramesFrom(long long from, long long to, long long loop);

// Whether a frame number read on the screen lies between `tolerance` frames before `asked` (the
// player's frame when the drawn frame was asked for) and `tolerance` after `now`; `loop` is the
// frame count of a looping video, 0 otherwise.
bool ShownNearPlayer(long long shown, long long asked, long long now, long long tolerance,
                     long long loop);

}  // namespace app
