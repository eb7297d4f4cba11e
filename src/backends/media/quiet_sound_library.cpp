#include "backends/media/quiet_sound_library.h"

#include <alsa/asoundlib.h>

namespace platform {
namespace {

void DropMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundLibrary() { snd_lib_error_set_handler(&DropMessage); }

}  // namespace platform
