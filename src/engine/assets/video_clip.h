#pragma once

// Video clips are assets of the video player's own kind.
#include "engine/video/video_clip.h"
