/*
 * Provides types whose fields and operations the tests reach by name through the registry.
 * RegisterTestTypes has to run before a test looks them up, and the fixtures call it again for
 * each test. Sample doubles as a probe: its operations append a text to calls instead of changing
 * the field they are named after, and its hooks keep the values they found, so a test can check
 * both what was called and when.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/reflection/type_registry.h"

// Component types for the reflection and scene-file tests: one of every field kind, operations
// taking parameters of several field types, a derived type and a type that is deliberately not
// registered.
namespace engine::test_types {

// Field values carry the mode as a whole number: Idle is 0, Running 1 and Done 2.
enum class Mode { Idle, Running, Done };

// As a field value this travels as a list of five entries in the order of registration, so a new
// field here also changes the size the tests have to pass.
struct Waypoint {
  std::string label;
  Vector3 position;
  Color tint = Color::white();
  Ref<GameObject> marker;
  SceneEvent onReached;
};

class Sample : public Component {
 public:
  Sample() : Component(false) {}

  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  double precise = 0.0;
  std::string label;
  Mode mode = Mode::Idle;
  Vector2 offset;
  Vector3 direction;
  Vector4 weights;
  Quaternion turn = Quaternion::identity();
  Color tint = Color::white();
  Color shadow = Color::black();
  Rect area;
  Ref<GameObject> other;
  Ref<Transform> anchor;
  Ref<Sample> peer;
  std::vector<int> numbers;
  std::vector<Vector3> points;
  std::vector<Ref<GameObject>> targets;
  Waypoint home;
  std::vector<Waypoint> route;
  SceneEvent onDone;

  float volume() const { return volume_; }
  void SetVolume(float value) {
    volume_ = value;
    // Counted so that a test can tell one setter call from several.
    ++volumeSets;
  }
  int volumeSets = 0;

  // Operations record what they were called with; the count is a reading (state, never set).
  std::vector<std::string> calls;
  int callCount() const { return static_cast<int>(calls.size()); }
  void Reset() { calls.push_back("Reset"); }
  void SetFlag(bool value) {
    calls.push_back(std::string("SetFlag ") + (value ? "true" : "false"));
  }
  void SetCount(int value) { calls.push_back("SetCount " + std::to_string(value)); }
  // std::to_string writes six decimals, so 1.5 is recorded as "SetSpeed 1.500000".
  void SetSpeed(float value) { calls.push_back("SetSpeed " + std::to_string(value)); }
  void SetLabel(const std::string& value) { calls.push_back("SetLabel " + value); }
  void Follow(Transform* target) {
    // A null target is allowed and recorded as "Follow null".
    calls.push_back("Follow " + (target ? target->gameObject().name() : "null"));
  }
  void SetMode(Mode value) {
    calls.push_back("SetMode " + std::to_string(static_cast<int>(value)));
  }
  void Aim(const Vector3& direction) {
    // The casts cut towards zero: (1.9, -2.5, 3) is recorded as "Aim 1 -2 3".
    calls.push_back("Aim " + std::to_string(static_cast<int>(direction.x)) + " " +
                    std::to_string(static_cast<int>(direction.y)) + " " +
                    std::to_string(static_cast<int>(direction.z)));
  }
  void Visit(Waypoint waypoint) { calls.push_back("Visit " + waypoint.label); }

  // What the hooks saw, to prove that copies and loaded objects are complete when they run.
  int awakeCount = 0;
  // -1 marks a hook that has not run, which the default count of 0 could not.
  int countSeenInAwake = -1;
  std::string otherSeenInAwake;
  int countSeenInEnable = -1;

 protected:
  void Awake() override {
    ++awakeCount;
    ++awakeTotal;
    countSeenInAwake = count;
    // An unset reference leaves an empty string, the same as before Awake; awakeCount tells the
    // two apart.
    otherSeenInAwake = other ? other->name() : "";
  }
  void OnEnable() override { countSeenInEnable = count; }

 public:
  // Shared by all samples and not set back here, so it keeps growing from test to test; compare
  // differences, not totals.
  static inline int awakeTotal = 0;

 private:
  float volume_ = 1.0f;
};

class SpecialSample : public Sample {
 public:
  int extra = 0;
  void Boost() { calls.push_back("Boost"); }
};

// Never registered.
class Unregistered : public Component {
 public:
  int value = 0;
};

// Mode and Waypoint come before Sample, whose fields use them, and Sample before SpecialSample,
// which names it as its base.
inline void RegisterTestTypes(TypeRegistry& r) {
  r.RegisterEnum<Mode>("Mode",
                       {{"Idle", Mode::Idle}, {"Running", Mode::Running}, {"Done", Mode::Done}},
                       "Tests.Mode");
  // The order counts: values are matched to fields by position, so entry 0 is label and entry 1 is
  // position.
  r.RegisterStruct<Waypoint>("Waypoint", "Tests.Waypoint")
      .Field("label", &Waypoint::label)
      .Field("position", &Waypoint::position)
      .Field("tint", &Waypoint::tint)
      .Field("marker", &Waypoint::marker)
      .Field("onReached", &Waypoint::onReached);
  // Here too the order shows: a search for Color fields returns tint before shadow.
  r.Register<Sample>("Sample", "Tests.Sample")
      .Field("flag", &Sample::flag)
      .Field("count", &Sample::count)
      .Field("speed", &Sample::speed)
      .Field("precise", &Sample::precise)
      .Field("label", &Sample::label)
      .Field("mode", &Sample::mode)
      .Field("offset", &Sample::offset)
      .Field("direction", &Sample::direction)
      .Field("weights", &Sample::weights)
      .Field("turn", &Sample::turn)
      .Field("tint", &Sample::tint)
      .Field("shadow", &Sample::shadow)
      .Field("area", &Sample::area)
      .Field("other", &Sample::other)
      .Field("anchor", &Sample::anchor)
      .Field("peer", &Sample::peer)
      .Field("numbers", &Sample::numbers)
      .Field("points", &Sample::points)
      .Field("targets", &Sample::targets)
      .Field("home", &Sample::home)
      .Field("route", &Sample::route)
      .Field("onDone", &Sample::onDone)
      .Property("volume", &Sample::volume, &Sample::SetVolume)
      .Reading("callCount", &Sample::callCount)
      .Operation("Reset", &Sample::Reset)
      .Operation("SetFlag", &Sample::SetFlag)
      .Operation("SetCount", &Sample::SetCount)
      .Operation("SetSpeed", &Sample::SetSpeed)
      .Operation("SetLabel", &Sample::SetLabel)
      .Operation("Follow", &Sample::Follow)
      .Operation("SetMode", &Sample::SetMode)
      .Operation("Aim", &Sample::Aim)
      .Operation("Visit", &Sample::Visit);
  // Lists only what the derived type adds; the fields and operations of Sample are found through
  // the base.
  r.Register<SpecialSample, Sample>("SpecialSample", "Tests.Special.SpecialSample")
      .Field("extra", &SpecialSample::extra)
      .Operation("Boost", &SpecialSample::Boost);
}

}  // namespace engine::test_types
