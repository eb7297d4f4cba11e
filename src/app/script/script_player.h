#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/script/frame_reader.h"
#include "app/script/script_step.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/object.h"
#include "engine/math/vector2.h"
#include "platform/capture_log_sink.h"

namespace engine {
class Engine;
}

namespace app {

// What a run offers a script beyond the engine. Either may be missing; steps that need it fail
// with a message that says so.
struct ScriptHooks {
  FrameReader* frames = nullptr;
  // Switches the camera to a source ("synthetic:..."); returns an error text, empty on success.
  std::function<std::string(const std::string& source)> switchCamera;
  // Screenshots with a relative file name are written here.
  std::filesystem::path outputFolder = ".";
};

// Plays a run script against an engine, one frame at a time: before each frame it runs the steps
// that are due, in order, until one has to wait. The first failed step ends the play.
class ScriptPlayer {
 public:
  ScriptPlayer(std::vector<ScriptStep> steps, engine::Engine& engine, ScriptHooks hooks);
  ~ScriptPlayer();

  void BeforeFrame();
  bool finished() const { return next_ >= steps_.size() || !failure_.empty(); }
  // "line 7: check-active Canvas/Panel: inactive, expected active"; empty while nothing failed.
  const std::string& failure() const { return failure_; }
  // The step the play is at, for a run that ends before the script does.
  std::string Position() const;

 private:
  enum class Outcome { Done, Wait, Failed };
  Outcome Run(const ScriptStep& step);
  Outcome Fail(std::string message);
  Outcome Press(const ScriptStep& step);
  Outcome Drag(const ScriptStep& step);
  Outcome Key(const ScriptStep& step);
  Outcome Wait(const ScriptStep& step);
  Outcome WaitFor(const ScriptStep& step, bool satisfied);
  Outcome Screenshot(const ScriptStep& step);
  Outcome CheckActive(const ScriptStep& step);
  Outcome CheckLog(const ScriptStep& step);
  Outcome CheckText(const ScriptStep& step);
  Outcome CheckPlace(const ScriptStep& step);
  Outcome CheckEnabled(const ScriptStep& step);
  Outcome CheckPixel(const ScriptStep& step);
  Outcome CheckTransform(const ScriptStep& step);
  // What differs from the step's rotation, position and width; empty when all match.
  std::string TransformDifference(const ScriptStep& step, const engine::GameObject& object) const;
  Outcome CheckVideoFrame(const ScriptStep& step);
  Outcome CheckSound(const ScriptStep& step);
  void StopHearing();
  std::optional<engine::Vector2> ScreenPointOf(const ScriptStep& step);
  std::optional<engine::Vector2> ScreenPointOfObject(const std::string& path);
  std::optional<std::size_t> FindLogLine(const std::string& fragment, std::size_t from) const;
  // The next drawn frame: asks for it on the step's first try, then waits until it arrives.
  Outcome AwaitFrame(std::optional<platform::Image>& frame);

  std::vector<ScriptStep> steps_;
  engine::Engine& engine_;
  ScriptHooks hooks_;
  std::shared_ptr<platform::CaptureLogSink> log_;
  std::unique_ptr<platform::ScopedLogSink> logGuard_;
  std::size_t next_ = 0;
  std::string failure_;
  // The step being run: when it began, and a tap's finger still down.
  bool stepBegun_ = false;
  long long stepFrame_ = 0;
  double stepTime_ = 0;
  std::optional<engine::Vector2> touchDown_;
  double touchDownTime_ = 0;
  // A drag's fingers (from, to), down while it moves; released once they are lifted.
  std::vector<std::pair<engine::Vector2, engine::Vector2>> dragStrokes_;
  double dragStartTime_ = 0;
  bool dragReleased_ = false;
  bool frameRequested_ = false;
  bool sceneSeen_ = false;
  bool tapReleased_ = false;
  // wait-log looks at lines after the one the previous wait-log matched.
  std::size_t logCursor_ = 0;
  // check-video-frame: the frame the plane's player was at when the drawn frame was asked for,
  // and the numbers read under the names the steps gave them.
  long long askedVideoFrame_ = -1;
  std::map<std::string, int> rememberedFrames_;
  // check-sound: the listener's mix heard since the step began.
  engine::Ref<engine::AudioListener> hearing_;
  std::uint64_t hearingTap_ = 0;
  std::vector<float> heard_;
  int heardChannels_ = 0;
  int heardRate_ = 0;
};

// Reads and parses the script file; the error names the file and every wrong line.
platform::Result<std::unique_ptr<ScriptPlayer>> LoadScriptPlayer(const std::filesystem::path& file,
                                                                 engine::Engine& engine,
                                                                 ScriptHooks hooks);

}  // namespace app
