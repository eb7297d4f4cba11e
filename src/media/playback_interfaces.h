#pragma once

// The state a video's controls show (VideoController::ClipState).
enum class VideoClipState {
  None = 0,
  Unprepared = 1,
  Prepared = 2,
  Playing = 3,
  Paused = 4,
  Ended = 5
};

// What playback buttons and target listeners drive a video with.
class IPlaybackControls {
 public:
  virtual ~IPlaybackControls() = default;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual void Replay() = 0;
};

// Controls that show the state of their video and keep their buttons' shape on a reshaped plane.
class IPlaybackInterface {
 public:
  virtual ~IPlaybackInterface() = default;
  virtual void ScaleButtons(float ratio) = 0;
  virtual void SetState(VideoClipState state) = 0;
};
