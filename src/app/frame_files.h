#pragma once

#include <filesystem>
#include <string>

#include "engine/render/frame_capture.h"
#include "platform/codec/image_codec.h"

namespace app {

// Writes a captured frame as a PNG file; empty on success, otherwise why it failed.
std::string WriteFramePng(const engine::CapturedFrame& frame, const platform::ImageCodec& codec,
                          const std::filesystem::path& file);

}  // namespace app
