#pragma once

// Whether the screen is being recorded; the recorder of the scene answers it. Found and lost are
// held back while a recording runs, so that the recording shows the content as it was.
class ScreenRecordingState {
 public:
  virtual ~ScreenRecordingState() = default;
  virtual bool IsRecordingScreen() const = 0;
};
