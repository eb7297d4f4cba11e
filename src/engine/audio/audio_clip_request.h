#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

class Engine;

// Sound file formats a request decodes as (UNKNOWN: read from the file itself).
enum class AudioType { UNKNOWN, WAV, MPEG, OGGVORBIS, AAC };

// A web request for a sound file as an audio clip. Decoding runs on a thread of its own as the
// file arrives; the frame loop fills the clip at the start of each frame. With `streamAudio` the
// clip exists, at its full length, as soon as the file's header is read and can be played while
// the rest arrives (what has not arrived yet is silence); otherwise it appears when the request
// is done. Failures end the request with an error text (and a log line) and keep whatever clip
// was made. Releasing the last owner cancels the download. A file past `maxBytes` fails the
// request (a body without end); a length its header claims costs memory only as the sound
// arrives (AudioClip holds it in pieces).
class AudioClipRequest : public std::enable_shared_from_this<AudioClipRequest> {
 public:
  static std::shared_ptr<AudioClipRequest> GetAudioClip(std::string url, AudioType type);
  ~AudioClipRequest();
  AudioClipRequest(const AudioClipRequest&) = delete;
  AudioClipRequest& operator=(const AudioClipRequest&) = delete;

  bool streamAudio = false;
  // About 11 minutes of 16-bit stereo at 48 kHz (held as floats, twice that), hours of
  // compressed sound.
  std::uint64_t maxBytes = 128ull << 20;
  // A source that sends nothing for this long fails the request.
  double stallTimeoutSeconds = 15.0;

  // Starts the download on the current engine; a second call does nothing.
  void SendWebRequest();
  // Abandons the download: done at once, with the error "Request aborted".
  void Abort();

  const std::string& url() const { return url_; }
  // Fraction of the file received, 0 to 1 (1 once done without error); while streaming, no more
  // than the fraction of the clip filled, so that the clip plays at least that far.
  float downloadProgress() const { return progress_; }
  const std::string& error() const { return error_; }
  bool isDone() const { return done_; }
  std::shared_ptr<AudioClip> clip() const { return clip_; }

 private:
  friend class AudioSystem;
  struct Stream;
  AudioClipRequest(std::string url, AudioType type) : url_(std::move(url)), type_(type) {}
  // On the main thread, once per frame: what arrived goes into the clip.
  void Poll();
  void Finish(std::string error);

  std::string url_;
  AudioType type_;
  std::shared_ptr<Stream> stream_;
  std::shared_ptr<AudioClip> clip_;
  std::vector<float> pending_;  // decoded sound when no clip exists yet
  long long filled_ = 0;        // frames of the clip written so far
  float progress_ = 0.0f;
  std::string error_;
  bool sent_ = false;
  bool done_ = false;
};

}  // namespace engine
