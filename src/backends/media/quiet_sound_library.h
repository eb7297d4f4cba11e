#pragma once

namespace platform {

// The sound library writes its own lines to standard error while it looks for a device (a
// machine without one gets a screenful). What failed reaches the user through the audio
// output's error instead; call before the sound system starts.
void QuietSoundLibrary();

}  // namespace platform
