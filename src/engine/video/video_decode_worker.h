#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/video_decoder.h"

namespace engine {

// A decoded picture ready for a texture: its planes, converted to RGB when drawn.
struct VideoPicture {
  double time = 0.0;
  platform::YuvPlanes planes;
};

// Opens and decodes one video on two threads of its own, a little ahead of what is shown: one
// reads and decodes, the other copies the pictures' planes out of the decoder's memory. The
// frame loop only takes what is ready and never waits for either thread.
class VideoDecodeWorker {
 public:
  struct Settings {
    platform::MediaInput input;
    platform::MediaOpenOptions options;
  };

  VideoDecodeWorker(const platform::VideoDecoder& decoder, Settings settings);
  // Cancels the source, so that a thread waiting on the network lets go, and joins both.
  ~VideoDecodeWorker();
  VideoDecodeWorker(const VideoDecodeWorker&) = delete;
  VideoDecodeWorker& operator=(const VideoDecodeWorker&) = delete;

  // The stream's description once it is open.
  std::optional<platform::MediaInfo> info() const;
  // Why opening or decoding failed; empty while all is well.
  std::string error() const;

  // The time of the next ready picture, if there is one.
  std::optional<double> NextTime() const;
  std::optional<VideoPicture> TakeNext();
  // Gives a shown picture's memory back for later pictures.
  void Recycle(VideoPicture picture);
  std::vector<platform::AudioBlock> TakeAudio();
  // Every picture up to the end of the stream has been taken.
  bool ended() const;

  // Starts again from the last picture at or before `seconds`; what was ready is dropped.
  void Seek(double seconds);

 private:
  struct Decoded {
    std::unique_ptr<platform::VideoFrame> frame;
    unsigned generation = 0;
  };

  void DecodeLoop(const platform::VideoDecoder& decoder, Settings settings);
  void ConvertLoop();
  // Holds back pictures before the seek target, so only the one shown there is converted.
  void Offer(std::unique_ptr<platform::VideoFrame> frame, unsigned generation);
  void Fail(std::string error);
  bool Full() const;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
  bool stopping_ = false;
  std::optional<platform::MediaInfo> info_;
  std::string error_;

  unsigned generation_ = 0;
  std::optional<double> seekTarget_;
  double holdUntil_ = 0.0;
  std::unique_ptr<platform::VideoFrame> held_;
  bool decodedAll_ = false;

  std::deque<Decoded> decoded_;
  int converting_ = 0;
  std::deque<VideoPicture> ready_;
  std::vector<platform::YuvPlanes> spare_;
  std::vector<platform::AudioBlock> audio_;

  std::thread decoder_;
  std::thread converter_;
};

}  // namespace engine
