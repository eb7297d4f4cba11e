#pragma once

#include <filesystem>
#include <string>

#include "app/run_options.h"
#include "engine/render/render_system.h"
#include "platform/codec/image_codec.h"

namespace app {

// The frames a run writes: every `every`th into the frames folder as it goes, and the last one
// as the screenshot. Every frame is read back asynchronously while a screenshot is wanted, so
// whichever frame ends the run is at hand without an extra one.
class FrameRecorder {
 public:
  FrameRecorder(const RunOptions& options, const platform::ImageCodec& codec,
                engine::RenderSystem& renderer);

  // Asks for the captures of the frame about to run (counted from 0).
  void BeforeFrame(long long frame);
  // Waits for the captures in flight and writes the screenshot; empty, or what failed.
  std::string Finish();

 private:
  void Record(const std::string& error);

  const RunOptions& options_;
  const platform::ImageCodec& codec_;
  engine::RenderSystem& renderer_;
  engine::CapturedFrame last_;
  std::string error_;
};

}  // namespace app
