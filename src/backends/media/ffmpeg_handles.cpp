/*
 * Turns FFmpeg error codes into text and limits its log to fatal messages, set once per process.
 */
#include "backends/media/ffmpeg_handles.h"

#include <mutex>

namespace platform {

std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

void QuietFfmpegLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

}  // namespace platform
