#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"
#include "platform/result.h"

namespace engine {

// Reads a RIFF/WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples into a
// clip. Other encodings and damaged files are refused with the reason.
platform::Result<std::shared_ptr<AudioClip>> ReadWav(std::string name,
                                                     std::span<const std::uint8_t> file);

}  // namespace engine
