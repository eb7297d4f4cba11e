/*
 * Registers the listener with the audio system while enabled and removes it when disabled.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/engine.h"

namespace engine {

void AudioListener::OnEnable() { engine().system<AudioSystem>().Add(*this); }

void AudioListener::OnDisable() { engine().system<AudioSystem>().Remove(*this); }

}  // namespace engine
