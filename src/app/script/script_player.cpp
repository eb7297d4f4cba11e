/*
 * Plays a parsed run script against the engine, with BeforeFrame as the entry point called ahead
 * of each frame. It hands the current step to Run, which picks a method by action name; the answer
 * Done moves on to the next step within the same call, while Wait or Failed ends the call. A step
 * that waits is run again from its top before the next frame, so its progress lives in members
 * such as touchDown_, frameRequested_ or hearingTap_, which must be back at rest when the step is
 * done. Checks that need pixels share AwaitFrame, and log steps search the lines captured since
 * construction. A failure is kept as text in failure_, which also makes finished() true.
 */
#include "app/script/script_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "app/script/plane_frame_code.h"
#include "app/script/scene_object_path.h"
#include "app/script/sound_reading.h"
#include "app/script/video_frame_window.h"
#include "engine/engine.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/text_mesh_3d.h"
#include "engine/ui/ui_system.h"
#include "engine/video/video_player.h"
#include "platform/codec/image_codec.h"
#include "platform/storage/file_system.h"

namespace app {
namespace {

// In seconds of frame time, counted from the step's start, and used where a waiting step gives no
// "timeout".
constexpr double kDefaultTimeout = 30;
// Read-backs take a frame or two; a frame that has not come after this long never will.
constexpr double kFrameTimeout = 5;
constexpr int kTapFinger = 0;
// BeforeFrame writes this prefix and FindLogLine skips lines that start with it, so both must use
// this one constant.
constexpr const char* kStepLinePrefix = "Script step ";

std::optional<engine::KeyCode> KeyNamed(const std::string& name) {
  if (name == "back" || name == "escape") return engine::KeyCode::Escape;
  if (name == "space") return engine::KeyCode::Space;
  if (name == "return") return engine::KeyCode::Return;
  return std::nullopt;
}

// "#RRGGBB" to bytes.
std::optional<std::array<int, 3>> ParseColour(const std::string& text) {
  // The length is settled first, so the three substr calls below stay inside the text.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::array<int, 3> rgb{};
  for (int i = 0; i < 3; ++i) {
    // The pairs start at 1, 3 and 5: "#FF8000" gives "FF", "80" and "00", so 255, 128 and 0.
    const std::string part = text.substr(1 + 2 * i, 2);
    char* end = nullptr;
    rgb[i] = static_cast<int>(std::strtol(part.c_str(), &end, 16));
    // strtol stops at the first character that is no hex digit. For "1G" it stops after one
    // character, so the pair is refused instead of being read as 1.
    if (end != part.c_str() + 2) return std::nullopt;
  }
  return rgb;
}

}  // namespace

// log_ has to be built before logGuard_, which is given it; the order of the members in the class
// decides this, not the order written here.
ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps, engine::Engine& engine, ScriptHooks hooks)
    : steps_(std::move(steps)),
      engine_(engine),
      hooks_(std::move(hooks)),
      log_(std::make_shared<platform::CaptureLogSink>()),
      logGuard_(std::make_unique<platform::ScopedLogSink>(log_)) {}

// A play can end in the middle of check-sound, and the callback left on the listener's mix holds
// this player's address, so it has to be taken off here.
ScriptPlayer::~ScriptPlayer() { StopHearing(); }

// After a failure next_ stays on the failed step, so this still names that step.
std::string ScriptPlayer::Position() const {
  return next_ < steps_.size() ? steps_[next_].Describe() : "the end of the script";
}

void ScriptPlayer::BeforeFrame() {
  // Steps that finish at once all run before the same frame. Since a failure makes finished()
  // true, later calls do nothing.
  while (!finished()) {
    const ScriptStep& step = steps_[next_];
    // A step that is not due yet holds back those after it, even if their own frame or time has
    // come.
    if (step.frame && engine_.time().frameCount() < *step.frame) return;
    if (step.time && engine_.time().time() < *step.time) return;
    // Done once per step, not on each retry: the waits and timeouts count from these two values,
    // and the step is logged a single time.
    if (!stepBegun_) {
      stepBegun_ = true;
      stepFrame_ = engine_.time().frameCount();
      stepTime_ = engine_.time().time();
      platform::Log::Info(kStepLinePrefix + step.Describe());
    }
    const Outcome outcome = Run(step);
    // Wait and Failed both leave next_ where it is. They differ in failure_, which Fail has filled
    // in the second case.
    if (outcome != Outcome::Done) return;
    stepBegun_ = false;
    ++next_;
  }
}

// Needs next_ to point at the running step, whose description opens the message. A second call
// would replace the first message, so code that gets Failed from a helper passes it on as it is.
ScriptPlayer::Outcome ScriptPlayer::Fail(std::string message) {
  failure_ = steps_[next_].Describe() + ": " + message;
  return Outcome::Failed;
}

// Called again each frame while the step waits. Names are compared in turn and whatever matches
// none goes to CheckPixel, so a new action needs its own line above the last return.
ScriptPlayer::Outcome ScriptPlayer::Run(const ScriptStep& step) {
  // The steps read required arguments by key without testing for them, so a step has to carry what
  // its action reads before it gets here.
  const nlohmann::json& a = step.arguments;
  const std::string& action = step.action;
  if (action == "tap" || action == "hold") return Press(step);
  if (action == "drag") return Drag(step);
  if (action == "key") return Key(step);
  if (action == "wait") return Wait(step);
  if (action == "wait-scene") {
    // One more frame once the scene is there, so that its components have started.
    if (sceneSeen_) {
      // Cleared so that a later wait-scene compares the scene name afresh.
      sceneSeen_ = false;
      return Outcome::Done;
    }
    // The frame in which the scene is found skips the timeout test, so a scene that turns up right
    // at the limit still passes.
    sceneSeen_ = engine_.scenes().GetActiveScene().name() == a["scene"].get<std::string>();
    return sceneSeen_ ? Outcome::Wait : WaitFor(step, false);
  }
  if (action == "wait-log") {
    const auto found = FindLogLine(a["contains"].get<std::string>(), logCursor_);
    // With a match at index 4 the cursor becomes 5, so a second wait-log for the same text needs a
    // new line. Lines logged before the step began count too, as long as no earlier wait-log has
    // gone past them.
    if (found) logCursor_ = *found + 1;
    return WaitFor(step, found.has_value());
  }
  if (action == "camera") {
    // Calling an empty std::function would throw, so a run without this hook gets a failure
    // message instead.
    if (!hooks_.switchCamera) return Fail("this run cannot switch the camera");
    const std::string error = hooks_.switchCamera(a["source"].get<std::string>());
    return error.empty() ? Outcome::Done : Fail(error);
  }
  if (action == "rotate") {
    // The screen follows when it may show that orientation, as a turned phone's does.
    engine_.screen().SetDeviceOrientation(
        *DeviceOrientationNamed(a["orientation"].get<std::string>()));
    return Outcome::Done;
  }
  if (action == "screenshot") return Screenshot(step);
  if (action == "check-active") return CheckActive(step);
  if (action == "check-log") return CheckLog(step);
  if (action == "check-text") return CheckText(step);
  if (action == "check-place") return CheckPlace(step);
  if (action == "check-enabled") return CheckEnabled(step);
  if (action == "check-video-frame") return CheckVideoFrame(step);
  if (action == "check-transform") return CheckTransform(step);
  if (action == "check-sound") return CheckSound(step);
  return CheckPixel(step);
}

// A tap is a touch down in one frame and up in the next, as a finger gives it; a hold keeps the
// finger down until its seconds of frame time have passed. The step ends once the frame with the
// release has run, so the next press is a touch of its own.
ScriptPlayer::Outcome ScriptPlayer::Press(const ScriptStep& step) {
  // Tested first because touchDown_ is already empty by now; without this the same step would
  // press again.
  if (tapReleased_) {
    tapReleased_ = false;
    return Outcome::Done;
  }
  // A tap has no "seconds", so 0 applies and it lifts on the second call. For a hold of 1 s, ten
  // steps of 0.1 add up to 0.9999999999999999, which without the margin would cost one more frame.
  if (touchDown_) {
    // Frame times are sums of steps: a hair short of the seconds counts as there.
    if (engine_.time().time() - touchDownTime_ + 1e-9 < step.arguments.value("seconds", 0.0))
      return Outcome::Wait;
    engine_.input().EndTouch(kTapFinger);
    touchDown_.reset();
    tapReleased_ = true;
    return Outcome::Wait;
  }
  const auto point = ScreenPointOf(step);
  // ScreenPointOfObject has already recorded why there is no point, so the outcome is returned
  // without another Fail.
  if (!point) return Outcome::Failed;
  engine_.input().BeginTouch(kTapFinger, *point);
  // Holding a value is what marks the finger as down for the next call.
  touchDown_ = point;
  touchDownTime_ = engine_.time().time();
  return Outcome::Wait;
}

// A drag puts its fingers down at their starting points before one frame, moves them in a straight
// line at an even pace over its seconds of frame time (one step before each frame, the last onto
// their end points) and lifts them before the frame after that. Fingers are numbered from 0 in the
// order given; the step ends once the frame with the lift has run.
ScriptPlayer::Outcome ScriptPlayer::Drag(const ScriptStep& step) {
  const nlohmann::json& a = step.arguments;
  engine::Input& input = engine_.input();
  const auto point = [](const nlohmann::json& p) {
    return engine::Vector2(p[0].get<float>(), p[1].get<float>());
  };
  if (dragReleased_) {
    dragReleased_ = false;
    return Outcome::Done;
  }
  // An empty list means the drag has not begun. It is filled once and kept, so the later calls
  // move along the same lines.
  if (dragStrokes_.empty()) {
    if (a.contains("fingers")) {
      for (const auto& stroke : a["fingers"])
        dragStrokes_.emplace_back(point(stroke[0]), point(stroke[1]));
    } else {
      dragStrokes_.emplace_back(point(a["from"]), point(a["to"]));
    }
    for (std::size_t i = 0; i < dragStrokes_.size(); ++i)
      input.BeginTouch(static_cast<int>(i), dragStrokes_[i].first);
    dragStartTime_ = engine_.time().time();
    return Outcome::Wait;
  }
  const double seconds = a["seconds"].get<double>();
  const double elapsed = engine_.time().time() - dragStartTime_;
  // Tested before moving, so one whole frame runs with the fingers on their end points before they
  // lift.
  const bool arrived = dragStrokes_.front().second == input.touches().front().position;
  if (arrived) {
    for (std::size_t i = 0; i < dragStrokes_.size(); ++i) input.EndTouch(static_cast<int>(i));
    // Emptied so that the next drag step starts from its own points.
    dragStrokes_.clear();
    dragReleased_ = true;
    return Outcome::Wait;
  }
  // Frame times are sums of steps: a hair short of the seconds counts as there.
  const float share =
      seconds <= 0 || elapsed + 1e-9 >= seconds ? 1.0f : static_cast<float>(elapsed / seconds);
  // From x 100 to 300 in 0.4 s with frames of 0.1 s, the share goes 0.25, 0.5, 0.75, 1 and x goes
  // 150, 200, 250, 300. With 0 seconds the first move lands on the end point.
  for (std::size_t i = 0; i < dragStrokes_.size(); ++i) {
    const auto& [from, to] = dragStrokes_[i];
    // The last move passes the end point itself, since a computed sum could be off by a rounding
    // error and the arrival test compares exactly.
    input.MoveTouch(static_cast<int>(i), share >= 1.0f ? to : from + (to - from) * share);
  }
  return Outcome::Wait;
}

// An "at" point wins over an "object". An object is looked up when the finger goes down, so it is
// pressed where it is at that moment.
std::optional<engine::Vector2> ScriptPlayer::ScreenPointOf(const ScriptStep& step) {
  const nlohmann::json& a = step.arguments;
  if (a.contains("at")) return engine::Vector2(a["at"][0].get<float>(), a["at"][1].get<float>());
  return ScreenPointOfObject(a["object"].get<std::string>());
}

// On an empty result the failure has been recorded through Fail, and callers only need to return
// Failed.
std::optional<engine::Vector2> ScriptPlayer::ScreenPointOfObject(const std::string& path) {
  engine::GameObject* object = FindObjectByPath(engine_, path);
  if (!object) {
    Fail("no object has this path");
    return std::nullopt;
  }
  if (!object->activeInHierarchy()) {
    Fail("the object is inactive");
    return std::nullopt;
  }
  // Interface elements on screen canvases are measured in screen pixels.
  if (auto* rect = object->GetComponent<engine::RectTransform>()) {
    // Brings the layout up to date first, so that the corners reflect changes made since the last
    // frame.
    engine_.system<engine::UiSystem>().ForceUpdateCanvases();
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 lie on a diagonal, so their mean is the centre: (100, 50) and (300, 150)
    // give (200, 100).
    return engine::Vector2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
  }
  engine::Camera* camera = engine::Camera::main(engine_);
  if (!camera) {
    Fail("no main camera shows the object");
    return std::nullopt;
  }
  const engine::Vector3 screen = camera->WorldToScreenPoint(object->transform().position());
  // A point behind the camera still projects to some x and y, which would look like a usable place
  // on the screen.
  if (screen.z <= 0) {
    Fail("the object is behind the main camera");
    return std::nullopt;
  }
  return engine::Vector2(screen.x, screen.y);
}

ScriptPlayer::Outcome ScriptPlayer::Key(const ScriptStep& step) {
  const std::string name = step.arguments["key"].get<std::string>();
  const auto key = KeyNamed(name);
  if (!key) return Fail("unknown key (back, escape, space, return)");
  // Needs no second call, unlike a tap, so the step after it may run before the same frame.
  engine_.input().TapKey(*key);
  return Outcome::Done;
}

ScriptPlayer::Outcome ScriptPlayer::Wait(const ScriptStep& step) {
  const nlohmann::json& a = step.arguments;
  // Counted from the frame the step began in: begun at frame 10, a wait of 3 is done before frame
  // 13, and a wait of 0 is done at once.
  if (a.contains("frames"))
    return engine_.time().frameCount() - stepFrame_ >= a["frames"].get<long long>() ? Outcome::Done
                                                                                    : Outcome::Wait;
  return engine_.time().time() - stepTime_ >= a["seconds"].get<double>() ? Outcome::Done
                                                                         : Outcome::Wait;
}

// The condition is looked at before the clock, so one that comes true in the very frame of the
// timeout still passes.
ScriptPlayer::Outcome ScriptPlayer::WaitFor(const ScriptStep& step, bool satisfied) {
  if (satisfied) return Outcome::Done;
  const double timeout = step.arguments.value("timeout", kDefaultTimeout);
  if (engine_.time().time() - stepTime_ >= timeout)
    return Fail(fmt::format("still waiting after {} s", timeout));
  return Outcome::Wait;
}

// Takes at least two calls, so whatever a caller does ahead of it is repeated on each try and must
// bear that. Callers return any outcome but Done unchanged.
ScriptPlayer::Outcome ScriptPlayer::AwaitFrame(std::optional<platform::Image>& frame) {
  if (!hooks_.frames || !hooks_.frames->drawing())
    return Fail("no frame is available: this run draws no pixels");
  // BeforeFrame runs ahead of drawing, so the frame asked for here can be taken on a later call at
  // the earliest.
  if (!frameRequested_) {
    hooks_.frames->RequestFrame();
    frameRequested_ = true;
    return Outcome::Wait;
  }
  frame = hooks_.frames->TakeFrame();
  if (frame) {
    // Reset so that the next step needing pixels asks for a frame of its own instead of taking
    // this one's.
    frameRequested_ = false;
    return Outcome::Done;
  }
  if (engine_.time().time() - stepTime_ >= kFrameTimeout)
    return Fail("the asked-for frame never arrived");
  return Outcome::Wait;
}

ScriptPlayer::Outcome ScriptPlayer::Screenshot(const ScriptStep& step) {
  std::optional<platform::Image> frame;
  if (const Outcome got = AwaitFrame(frame); got != Outcome::Done) return got;
  if (!engine_.services().imageCodec) return Fail("no image codec to write the picture");
  auto png = engine_.services().imageCodec->EncodePng(*frame);
  if (!png) return Fail(png.Error());
  // With the path operator an absolute file name replaces the output folder.
  const std::filesystem::path file =
      hooks_.outputFolder / step.arguments["file"].get<std::string>();
  if (!platform::WriteFileBytes(file, png.Value())) return Fail("cannot write " + file.string());
  platform::Log::Info("Screenshot written: " + file.string());
  return Outcome::Done;
}

ScriptPlayer::Outcome ScriptPlayer::CheckActive(const ScriptStep& step) {
  const bool expected = step.arguments.value("active", true);
  engine::GameObject* object =
      FindObjectByPath(engine_, step.arguments["object"].get<std::string>());
  // A missing object counts as not active: it satisfies "active": false and fails the default.
  if (!object) return expected ? Fail("no object has this path") : Outcome::Done;
  const bool active = object->activeInHierarchy();
  if (active == expected) return Outcome::Done;
  return Fail(fmt::format("{}, expected {}", active ? "active" : "inactive",
                          expected ? "active" : "inactive"));
}

ScriptPlayer::Outcome ScriptPlayer::CheckLog(const ScriptStep& step) {
  const bool expected = step.arguments.value("present", true);
  // Searches from the first captured line and leaves logCursor_ alone, so lines already passed by
  // wait-log count. The answer is given at once, without waiting for a line to come.
  const bool present = FindLogLine(step.arguments["contains"].get<std::string>(), 0).has_value();
  if (present == expected) return Outcome::Done;
  return Fail(present ? "the line was logged, expected none" : "no such line was logged");
}

ScriptPlayer::Outcome ScriptPlayer::CheckText(const ScriptStep& step) {
  engine::GameObject* object =
      FindObjectByPath(engine_, step.arguments["object"].get<std::string>());
  if (!object) return Fail("no object has this path");
  std::string shown;
  // A TextGraphic is tried first, so its text is the one compared if the object has both kinds.
  if (const auto* text = object->GetComponent<engine::TextGraphic>())
    shown = text->text();
  else if (const auto* text3d = object->GetComponent<engine::TextMesh3D>())
    shown = text3d->text();
  else
    return Fail("the object has no text");
  const std::string expected = step.arguments["equals"].get<std::string>();
  if (shown == expected) return Outcome::Done;
  return Fail(fmt::format("shows \"{}\", expected \"{}\"", shown, expected));
}

ScriptPlayer::Outcome ScriptPlayer::CheckPlace(const ScriptStep& step) {
  const auto centre = ScreenPointOfObject(step.arguments["object"].get<std::string>());
  if (!centre) return Outcome::Failed;
  const engine::Vector2 expected(step.arguments["at"][0].get<float>(),
                                 step.arguments["at"][1].get<float>());
  // Applied to each axis by itself: with the default of 2, a centre 2 pixels off in both x and y
  // still passes.
  const double tolerance = step.arguments.value("tolerance", 2.0);
  if (std::abs(centre->x - expected.x) <= tolerance &&
      std::abs(centre->y - expected.y) <= tolerance)
    return Outcome::Done;
  return Fail(fmt::format("its centre is at [{:.1f}, {:.1f}], expected [{}, {}]", centre->x,
                          centre->y, expected.x, expected.y));
}

ScriptPlayer::Outcome ScriptPlayer::CheckEnabled(const ScriptStep& step) {
  engine::GameObject* object =
      FindObjectByPath(engine_, step.arguments["object"].get<std::string>());
  if (!object) return Fail("no object has this path");
  const std::string typeName = step.arguments["component"].get<std::string>();
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
  if (!type) return Fail("no component type is called " + typeName);
  engine::Component* component = nullptr;
  // Takes the first component that is of the named type or derived from it, so naming a base type
  // can find any of its kinds. Components without a registered type are passed over.
  for (const auto& c : object->components()) {
    const engine::TypeInfo* own = engine::TypeRegistry::Instance().FindFor(*c);
    if (own && own->IsA(*type)) {
      component = c.get();
      break;
    }
  }
  if (!component) return Fail("the object has no " + typeName);
  const bool expected = step.arguments.value("enabled", true);
  // Looks at the component's own switch; whether its object is active plays no part here.
  if (component->enabled() == expected) return Outcome::Done;
  return Fail(fmt::format("{} is {}, expected {}", typeName,
                          component->enabled() ? "enabled" : "disabled",
                          expected ? "enabled" : "disabled"));
}

ScriptPlayer::Outcome ScriptPlayer::CheckPixel(const ScriptStep& step) {
  const nlohmann::json& a = step.arguments;
  const auto colour = ParseColour(a["color"].get<std::string>());
  // Settled before a frame is asked for, so a badly written colour fails on the first try.
  if (!colour) return Fail("\"color\" is #RRGGBB");
  std::optional<platform::Image> frame;
  if (const Outcome got = AwaitFrame(frame); got != Outcome::Done) return got;
  // Screen points count from the bottom left; the frame's rows from the top.
  const int x = static_cast<int>(std::floor(a["at"][0].get<double>()));
  // In a frame 1080 high, y 0 becomes row 1079 and y 1079.5 becomes row 0.
  const int y = frame->height - 1 - static_cast<int>(std::floor(a["at"][1].get<double>()));
  if (x < 0 || y < 0 || x >= frame->width || y >= frame->height)
    return Fail(fmt::format("the point is outside the {}x{} frame", frame->width, frame->height));
  // Four bytes per pixel, row after row: in a frame 100 wide, x 3 in row 2 starts at byte (200 +
  // 3) * 4 = 812. The bounds test above has to come first.
  const std::uint8_t* pixel = &frame->rgba[(static_cast<std::size_t>(y) * frame->width + x) * 4];
  const int tolerance = a.value("tolerance", 16);
  const bool wanted = a.value("matches", true);
  int worst = 0;
  // The worst of red, green and blue decides and alpha is ignored. Against #FF8000 a pixel of 250,
  // 140, 0 is off by 5, 12 and 0, so 12 is compared with the tolerance.
  for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(pixel[c] - (*colour)[c]));
  if ((worst <= tolerance) == wanted) return Outcome::Done;
  return Fail(fmt::format("the pixel is #{:02X}{:02X}{:02X}, expected {}{} (tolerance {})",
                          pixel[0], pixel[1], pixel[2], wanted ? "" : "anything but ",
                          a["color"].get<std::string>(), tolerance));
}

// The object's local rotation (as the angle to the Euler angles given), local position and
// rectangle width, each within the tolerance (degrees, units or pixels; 0.5, 0.001 and 0.5 by
// default); a width is a range [low, high]. With "matches": false, any of them differs.
ScriptPlayer::Outcome ScriptPlayer::CheckTransform(const ScriptStep& step) {
  engine::GameObject* object =
      FindObjectByPath(engine_, step.arguments["object"].get<std::string>());
  if (!object) return Fail("no object has this path");
  // TransformDifference uses the rectangle without testing for it and relies on this check.
  if (step.arguments.contains("width") && !object->GetComponent<engine::RectTransform>())
    return Fail("the object has no rectangle");
  const std::string difference = TransformDifference(step, *object);
  if (step.arguments.value("matches", true))
    return difference.empty() ? Outcome::Done : Fail(difference);
  if (!difference.empty()) return Outcome::Done;
  const engine::Vector3 euler = object->transform().localEulerAngles();
  const engine::Vector3 at = object->transform().localPosition();
  return Fail(
      fmt::format("the rotation ({:.2f}, {:.2f}, {:.2f}) and position ({:.4f}, {:.4f}, "
                  "{:.4f}) match, expected a difference",
                  euler.x, euler.y, euler.z, at.x, at.y, at.z));
}

// Reports the first difference, in the order rotation, position, width. A given "tolerance"
// applies to all three, so 0.5 meant for degrees also allows 0.5 units of position; the defaults
// differ for each.
std::string ScriptPlayer::TransformDifference(const ScriptStep& step,
                                              const engine::GameObject& object) const {
  const nlohmann::json& a = step.arguments;
  const engine::Transform& transform = object.transform();
  const auto vector = [](const nlohmann::json& v) {
    return engine::Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  };
  if (a.contains("rotation")) {
    const engine::Vector3 expected = vector(a["rotation"]);
    // Comparing the rotations themselves lets different Euler angles for one rotation match, such
    // as 350 and -10 degrees about one axis.
    const float off =
        engine::Quaternion::Angle(transform.localRotation(), engine::Quaternion::Euler(expected));
    if (off > a.value("tolerance", 0.5)) {
      const engine::Vector3 euler = transform.localEulerAngles();
      return fmt::format(
          "the rotation is ({:.2f}, {:.2f}, {:.2f}), {:.2f} degrees from ({}, {}, {})", euler.x,
          euler.y, euler.z, off, expected.x, expected.y, expected.z);
    }
  }
  if (a.contains("position")) {
    const engine::Vector3 expected = vector(a["position"]);
    const engine::Vector3 at = transform.localPosition();
    // This is the straight distance, not a limit on each axis.
    if ((at - expected).Magnitude() > a.value("tolerance", 0.001))
      return fmt::format("the position is ({:.4f}, {:.4f}, {:.4f}), expected ({}, {}, {})", at.x,
                         at.y, at.z, expected.x, expected.y, expected.z);
  }
  if (a.contains("width")) {
    const float width = object.GetComponent<engine::RectTransform>()->sizeDelta().x;
    const double slack = a.value("tolerance", 0.5);
    // Both ends widen by the tolerance: [100, 200] with 0.5 accepts 99.5 to 200.5.
    if (width < a["width"][0].get<double>() - slack || width > a["width"][1].get<double>() + slack)
      return fmt::format("the width is {:.2f}, expected {} to {}", width,
                         a["width"][0].get<double>(), a["width"][1].get<double>());
  }
  return {};
}

ScriptPlayer::Outcome ScriptPlayer::CheckVideoFrame(const ScriptStep& step) {
  const nlohmann::json& a = step.arguments;
  const std::string path = a["object"].get<std::string>();
  engine::GameObject* object = FindObjectByPath(engine_, path);
  if (!object) return Fail("no object has this path");
  const auto* player = object->GetComponent<engine::VideoPlayer>();
  if (!player) return Fail("the object has no video player");
  // Noted just before the frame is asked for and kept through the retries, since the player may
  // move on before the picture arrives.
  if (!frameRequested_) askedVideoFrame_ = player->frame();
  std::optional<platform::Image> frame;
  if (const Outcome got = AwaitFrame(frame); got != Outcome::Done) return got;
  const engine::Camera* camera = engine::Camera::main(engine_);
  if (!camera) return Fail("no main camera shows the object");
  const auto read =
      ReadFrameCodeOnPlane(*object, *camera, *frame, player->width(), player->height());
  if (!read) return Fail(read.Error());
  const int shown = read.Value();
  platform::Log::Info(fmt::format("Video frame on {}: {} (its player at {} when asked, {} now)",
                                  path, shown, askedVideoFrame_, player->frame()));
  const auto tolerance = a.value("tolerance", 2LL);
  // Passed on as 0 for a clip that does not loop, and as the clip's length for one that does.
  const long long loop = player->isLooping ? player->frameCount() : 0;
  // "equals" goes before "since", and without either the plane is compared with its own player.
  // "equals" takes the plain difference and does not wrap at the end of a loop.
  if (a.contains("equals")) {
    const auto expected = a["equals"].get<long long>();
    if (std::abs(shown - expected) > tolerance)
      return Fail(fmt::format("the plane shows frame {}, expected {} (tolerance {})", shown,
                              expected, tolerance));
  } else if (a.contains("since")) {
    const auto earlier = rememberedFrames_.find(a["since"].get<std::string>());
    if (earlier == rememberedFrames_.end())
      return Fail("no frame was remembered as \"" + a["since"].get<std::string>() + "\"");
    const long long advance = FramesFrom(earlier->second, shown, loop);
    const double low = a["advanced"][0].get<double>();
    const double high = a["advanced"][1].get<double>();
    if (advance < low || advance > high)
      return Fail(fmt::format("the plane shows frame {}, {} after \"{}\" ({}), expected {} to {}",
                              shown, advance, earlier->first, earlier->second, low, high));
  } else if (!ShownNearPlayer(shown, askedVideoFrame_, player->frame(), tolerance, loop)) {
    return Fail(fmt::format("the plane shows frame {}, its player is at {} (tolerance {})", shown,
                            askedVideoFrame_, tolerance));
  }
  // Stored after the check has passed, so one step may compare "since" a name and then remember
  // its own number under that same name.
  if (a.contains("remember")) rememberedFrames_[a["remember"].get<std::string>()] = shown;
  return Outcome::Done;
}

// Listens to the first enabled listener's mix for the step's seconds of frame time, then judges
// what it heard.
ScriptPlayer::Outcome ScriptPlayer::CheckSound(const ScriptStep& step) {
  const nlohmann::json& a = step.arguments;
  // A tap of 0 means not listening yet, so this part runs on the first try and sets up what later
  // tries wait for.
  if (hearingTap_ == 0) {
    engine::AudioListener* listener = nullptr;
    for (auto* candidate : engine_.FindObjectsOfType<engine::AudioListener>())
      if (candidate->isActiveAndEnabled()) {
        listener = candidate;
        break;
      }
    if (!listener) return Fail("no audio listener hears the scene");
    // Cleared at the start and not in StopHearing, because the samples are judged after listening
    // has stopped.
    heard_.clear();
    hearing_ = listener;
    hearingTap_ =
        listener->mixed.Add([this](std::span<const float> samples, int channels, int sampleRate) {
          // The samples are copied because the span only views the mixer's data. The callback
          // writes into this player, so it has to be removed before the player goes away.
          heard_.insert(heard_.end(), samples.begin(), samples.end());
          heardChannels_ = channels;
          heardRate_ = sampleRate;
        });
    return Outcome::Wait;
  }
  // The reference turns empty when its listener is gone, and the samples so far would not cover
  // the asked-for time.
  if (!hearing_) {
    StopHearing();
    return Fail("the audio listener went away while listening");
  }
  if (engine_.time().time() - stepTime_ < a.value("seconds", 0.5)) return Outcome::Wait;
  // Comes before the judging so that every return below leaves no callback behind.
  StopHearing();
  const SoundReading sound = ReadSound(heard_, heardChannels_, heardRate_);
  const std::string what =
      fmt::format("heard a level of {:.4f} at {:.0f} Hz", sound.level, sound.frequency);
  platform::Log::Info("Sound check: " + what);
  // -40 dB of full scale is a sound; below -60 dB is silence.
  if (a.contains("tone")) {
    // A tone is judged on its own amplitude, whatever else sounds. Values between the two limits
    // fail either way: 0.005 is too weak for "heard": true and too strong for "heard": false.
    const double hz = a["tone"].get<double>();
    const double amplitude = ToneAmplitude(heard_, heardChannels_, heardRate_, hz);
    const std::string tone =
        fmt::format("heard {:.0f} Hz at an amplitude of {:.4f}", hz, amplitude);
    platform::Log::Info("Sound check: " + tone);
    if (a.value("heard", true))
      return amplitude >= 0.01 ? Outcome::Done : Fail(tone + ", expected it");
    return amplitude < 0.001 ? Outcome::Done : Fail(tone + ", expected none");
  }
  if (!a.value("heard", true))
    return sound.level < 0.001 ? Outcome::Done : Fail(what + ", expected silence");
  // The level is tested before the frequency, which says little about near silence.
  if (sound.level < 0.01) return Fail(what + ", expected a sound");
  if (a.contains("frequency")) {
    const double expected = a["frequency"].get<double>();
    // Five percent either way: an expected 440 Hz accepts 418 to 462.
    if (std::abs(sound.frequency - expected) > 0.05 * expected)
      return Fail(what + fmt::format(", expected {} Hz", expected));
  }
  return Outcome::Done;
}

// May be called when nothing is being heard, as the destructor does. A listener that is already
// gone is not touched; the members are reset in any case.
void ScriptPlayer::StopHearing() {
  if (hearingTap_ != 0 && hearing_) hearing_->mixed.Remove(hearingTap_);
  hearingTap_ = 0;
  hearing_ = nullptr;
}

// The index returned counts from the first captured line and not from `from`, so wait-log can
// store it plus one as its cursor.
std::optional<std::size_t> ScriptPlayer::FindLogLine(const std::string& fragment,
                                                     std::size_t from) const {
  const std::vector<platform::LogRecord> records = log_->Records();
  // The script's own step lines name the fragments it looks for.
  for (std::size_t i = from; i < records.size(); ++i)
    if (!records[i].message.starts_with(kStepLinePrefix) &&
        records[i].message.find(fragment) != std::string::npos)
      return i;
  return std::nullopt;
}

platform::Result<std::unique_ptr<ScriptPlayer>> LoadScriptPlayer(const std::filesystem::path& file,
                                                                 engine::Engine& engine,
                                                                 ScriptHooks hooks) {
  using Loaded = platform::Result<std::unique_ptr<ScriptPlayer>>;
  auto text = platform::ReadTextFile(file);
  if (!text) return Loaded::Failure("script " + file.string() + ": " + text.Error());
  auto steps = ParseRunScript(text.Value());
  // The parser's message starts on a line of its own, since it may list several wrong lines.
  if (!steps) return Loaded::Failure("script " + file.string() + ":\n" + steps.Error());
  return Loaded::Success(
      std::make_unique<ScriptPlayer>(std::move(steps).Value(), engine, std::move(hooks)));
}

}  // namespace app
