#include "backends/media/quiet_sound_library.h"

#include <dlfcn.h>

namespace platform {
namespace {

void DropMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

// The sound system loads ALSA itself when it starts; the same library is opened here (a machine
// without it has nothing to quiet), so the handler is set on the instance the sound system uses.
void QuietSoundLibrary() {
  static void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  // snd_lib_error_set_handler(snd_lib_error_handler_t), as the library declares it.
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
    set(&DropMessage);
}

}  // namespace platform
