#pragma once

#include <functional>

namespace engine {

// The frame clock. Virtual by default: each frame advances it by the step the runner or a test
// gives, so runs are deterministic. A real run can plug in a wall clock for the real-time reading.
class Time {
 public:
  double deltaTime() const { return deltaTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double timeSinceLevelLoad() const { return time_ - levelLoadTime_; }
  double realtimeSinceStartup() const { return realtime_ ? realtime_() : unscaledTime_; }
  long long frameCount() const { return frameCount_; }

  double timeScale() const { return timeScale_; }
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // -1 means the platform default; the runner paces frames by it.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  void SetRealtimeClock(std::function<double()> clock) { realtime_ = std::move(clock); }

  // Frame loop only.
  void BeginFrame(double step) {
    ++frameCount_;
    unscaledDeltaTime_ = step;
    deltaTime_ = step * timeScale_;
    unscaledTime_ += step;
    time_ += deltaTime_;
  }
  void MarkLevelLoaded() { levelLoadTime_ = time_; }

 private:
  double deltaTime_ = 0.0;
  double unscaledDeltaTime_ = 0.0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double levelLoadTime_ = 0.0;
  double timeScale_ = 1.0;
  long long frameCount_ = 0;
  int targetFrameRate_ = -1;
  std::function<double()> realtime_;
};

}  // namespace engine
