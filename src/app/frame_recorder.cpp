/*
 * Queues screen captures ahead of each frame and turns them into PNG files as the renderer hands
 * the pixels back. The callbacks hold this recorder, so it must stay in place until Finish has
 * drained them.
 */
#include "app/frame_recorder.h"

#include <fmt/format.h>

#include "app/frame_files.h"
#include "platform/log.h"

namespace app {

FrameRecorder::FrameRecorder(const RunOptions& options, const platform::ImageCodec& codec,
                             engine::RenderSystem& renderer)
    : options_(options), codec_(codec), renderer_(renderer) {}

void FrameRecorder::Record(const std::string& error) {
  if (error.empty()) return;
  platform::Log::Error("Frames: " + error);
  // Later failures are logged too, but Finish returns the first.
  if (error_.empty()) error_ = error;
}

void FrameRecorder::BeforeFrame(long long frame) {
  // With every = 3, frames 0, 3 and 6 give frame_000000.png, frame_000003.png and
  // frame_000006.png; every must not be 0.
  if (!options_.framesOut.empty() && frame % options_.every == 0) {
    const std::filesystem::path file = options_.framesOut / fmt::format("frame_{:06d}.png", frame);
    renderer_.CaptureScreen(engine::CaptureSource::Screen,
                            [this, file](const engine::CapturedFrame& captured) {
                              Record(WriteFramePng(captured, codec_, file));
                            });
  }
  if (!options_.screenshot.empty())
    renderer_.CaptureScreen(engine::CaptureSource::Screen,
                            [this](const engine::CapturedFrame& captured) { last_ = captured; });
}

std::string FrameRecorder::Finish() {
  // Comes first because the pending callbacks fill last_ and error_.
  renderer_.FinishCaptures();
  if (!options_.screenshot.empty()) {
    if (last_.pixels.empty())
      Record("no frame was drawn for " + options_.screenshot.string());
    else
      Record(WriteFramePng(last_, codec_, options_.screenshot));
  }
  return error_;
}

}  // namespace app
