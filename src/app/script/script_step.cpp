/*
 * Turns the text of a run script into a list of checked steps, or into one failure that holds the
 * errors found. ParseRunScript cuts the text into lines, parses each as JSON and hands the result
 * to ParseStep. ParseStep looks the action up in the Actions table, tests each value with Fits and
 * then applies the rules that tie arguments together. Steps come out in script order, and a single
 * bad line fails the whole script. Describe later relies on these type checks when it reads a
 * step's arguments back.
 */
#include "app/script/script_step.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <map>

namespace app {
namespace {

using nlohmann::json;

// The shapes an argument's JSON value may take. A new kind needs a case in both Fits and KindName:
// without one Fits falls through to false and refuses each value of that kind.
enum class Kind { Text, Number, Point, Bool, Vector, Strokes };

// One argument in the table of actions. `required` covers only arguments needed in every case;
// those that depend on one another, such as "at" or "object" for a tap, are false here and checked
// in ParseStep.
struct Argument {
  const char* name;
  Kind kind;
  bool required;
};

// What each action takes. A tap or a hold names either a screen point or an object.
const std::map<std::string, std::vector<Argument>, std::less<>>& Actions() {
  // Built on the first call and kept until the program ends, so the iterators ParseStep takes into
  // it stay valid.
  static const std::map<std::string, std::vector<Argument>, std::less<>> actions = {
      {"tap", {{"at", Kind::Point, false}, {"object", Kind::Text, false}}},
      {"hold",
       {{"at", Kind::Point, false},
        {"object", Kind::Text, false},
        {"seconds", Kind::Number, true}}},
      {"drag",
       {{"from", Kind::Point, false},
        {"to", Kind::Point, false},
        {"fingers", Kind::Strokes, false},
        {"seconds", Kind::Number, true}}},
      {"key", {{"key", Kind::Text, true}}},
      {"camera", {{"source", Kind::Text, true}}},
      {"rotate", {{"orientation", Kind::Text, true}}},
      {"wait", {{"frames", Kind::Number, false}, {"seconds", Kind::Number, false}}},
      {"wait-scene", {{"scene", Kind::Text, true}, {"timeout", Kind::Number, false}}},
      {"wait-log", {{"contains", Kind::Text, true}, {"timeout", Kind::Number, false}}},
      {"screenshot", {{"file", Kind::Text, true}}},
      {"check-active", {{"object", Kind::Text, true}, {"active", Kind::Bool, false}}},
      {"check-log", {{"contains", Kind::Text, true}, {"present", Kind::Bool, false}}},
      {"check-text", {{"object", Kind::Text, true}, {"equals", Kind::Text, true}}},
      {"check-place",
       {{"object", Kind::Text, true},
        {"at", Kind::Point, true},
        {"tolerance", Kind::Number, false}}},
      {"check-enabled",
       {{"object", Kind::Text, true},
        {"component", Kind::Text, true},
        {"enabled", Kind::Bool, false}}},
      {"check-video-frame",
       {{"object", Kind::Text, true},
        {"equals", Kind::Number, false},
        {"tolerance", Kind::Number, false},
        {"remember", Kind::Text, false},
        {"since", Kind::Text, false},
        {"advanced", Kind::Point, false}}},
      {"check-sound",
       {{"seconds", Kind::Number, false},
        {"heard", Kind::Bool, false},
        {"frequency", Kind::Number, false},
        {"tone", Kind::Number, false}}},
      {"check-transform",
       {{"object", Kind::Text, true},
        {"rotation", Kind::Vector, false},
        {"position", Kind::Vector, false},
        {"width", Kind::Point, false},
        {"tolerance", Kind::Number, false},
        {"matches", Kind::Bool, false}}},
      {"check-pixel",
       {{"at", Kind::Point, true},
        {"color", Kind::Text, true},
        {"tolerance", Kind::Number, false},
        {"matches", Kind::Bool, false}}},
  };
  return actions;
}

// The array and size tests come first because value[0] and value[1] may only be read once both are
// known to exist. Coordinates may be negative or fractional here.
bool IsPoint(const json& value) {
  return value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
}

bool Fits(const json& value, Kind kind) {
  switch (kind) {
    case Kind::Text:
      return value.is_string();
    case Kind::Number:
      // Refuses negative numbers for every argument of this kind: 0 passes, -1 does not. The type
      // test must come first, since get<double> throws on a text.
      return value.is_number() && value.get<double>() >= 0;
    case Kind::Bool:
      return value.is_boolean();
    case Kind::Point:
      return IsPoint(value);
    case Kind::Vector:
      // Unlike a Number, a component may be negative, as a rotation or position needs.
      return value.is_array() && value.size() == 3 &&
             std::ranges::all_of(value, [](const json& v) { return v.is_number(); });
    // Each stroke is a pair of points, so [[[0, 0], [10, 0]]] is one stroke and an empty array is
    // refused.
    case Kind::Strokes:
      return value.is_array() && !value.empty() && value.size() <= 5 &&
             std::ranges::all_of(value, [](const json& stroke) {
               return stroke.is_array() && stroke.size() == 2 && IsPoint(stroke[0]) &&
                      IsPoint(stroke[1]);
             });
  }
  return false;
}

// The wording completes the sentence ParseStep builds, as in "at" is a screen point [x, y].
const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Text:
      return "a text";
    case Kind::Number:
      return "a number of at least 0";
    case Kind::Bool:
      return "true or false";
    case Kind::Point:
      return "a screen point [x, y]";
    case Kind::Vector:
      return "a vector [x, y, z]";
    case Kind::Strokes:
      return "one to five strokes [[x, y], [x, y]], from and to";
  }
  return "";
}

// Returns at the first fault, so a line adds at most one error. The steps are ordered: types and
// required arguments are settled first, and the rules at the end build on them.
platform::Result<ScriptStep> ParseStep(const json& object, int line) {
  auto failure = [line](const std::string& message) {
    return platform::Result<ScriptStep>::Failure(fmt::format("line {}: {}", line, message));
  };
  if (!object.is_object()) return failure("a step is a JSON object {\"do\": ACTION, ...}");
  const auto action = object.find("do");
  if (action == object.end() || !action->is_string())
    return failure("a step needs \"do\": the action");
  const auto known = Actions().find(action->get<std::string>());
  if (known == Actions().end())
    return failure(fmt::format("unknown action '{}'", action->get<std::string>()));

  // `arguments` keeps the whole object, with "do", "frame" and "time" still in it.
  ScriptStep step{.line = line, .action = known->first, .arguments = object};
  for (const auto& [key, value] : object.items()) {
    if (key == "do") continue;
    // "frame" and "time" belong to every action, so they are taken out before the table lookup,
    // which would refuse them. A step may carry both.
    if (key == "frame") {
      // Only a JSON integer counts: 30 passes, 30.0 does not.
      if (!value.is_number_integer() || value.get<long long>() < 0)
        return failure("\"frame\" is a frame number");
      step.frame = value.get<long long>();
      continue;
    }
    if (key == "time") {
      if (!Fits(value, Kind::Number)) return failure("\"time\" is seconds since the run started");
      step.time = value.get<double>();
      continue;
    }
    // Compares the key with each `name` by content, as one side is a std::string.
    const auto argument = std::ranges::find(known->second, key, &Argument::name);
    if (argument == known->second.end())
      return failure(fmt::format("'{}' takes no \"{}\"", step.action, key));
    if (!Fits(value, argument->kind))
      return failure(fmt::format("\"{}\" is {}", key, KindName(argument->kind)));
  }
  // The loop above sees only the keys that are present, so missing ones need this second pass.
  for (const Argument& argument : known->second)
    if (argument.required && !object.contains(argument.name))
      return failure(fmt::format("'{}' needs \"{}\"", step.action, argument.name));
  // Equal answers mean both or neither is given; exactly one must be.
  if ((step.action == "tap" || step.action == "hold") &&
      object.contains("at") == object.contains("object"))
    return failure(fmt::format("'{}' needs either \"at\" or \"object\"", step.action));
  // "from" and "to" go together, and exactly one of "from" and "fingers" is given. So "to" beside
  // "fingers" is refused by the first test.
  if (step.action == "drag" && (object.contains("from") != object.contains("to") ||
                                object.contains("from") == object.contains("fingers")))
    return failure("'drag' needs either \"from\" with \"to\", or \"fingers\"");
  if (step.action == "check-transform" && !object.contains("rotation") &&
      !object.contains("position") && !object.contains("width"))
    return failure("'check-transform' needs \"rotation\", \"position\" or \"width\"");
  // "since" and "advanced" go together and exclude "equals". A step with none of the three passes,
  // for instance one that only has "remember".
  if (step.action == "check-video-frame" &&
      (object.contains("since") != object.contains("advanced") ||
       (object.contains("since") && object.contains("equals"))))
    return failure("'check-video-frame' takes \"since\" with \"advanced\", or \"equals\"");
  // Reading "orientation" without a test is possible only because the checks above found it
  // present and a text.
  if (step.action == "rotate" && !DeviceOrientationNamed(object["orientation"].get<std::string>()))
    return failure(
        "\"orientation\" is portrait, portraitUpsideDown, landscapeLeft, landscapeRight, faceUp "
        "or faceDown");
  if (step.action == "wait" && object.contains("frames") == object.contains("seconds"))
    return failure("'wait' needs either \"frames\" or \"seconds\"");
  return platform::Result<ScriptStep>::Success(std::move(step));
}

}  // namespace

// Names match exactly, including case. ParseStep uses the empty result to refuse a name.
std::optional<engine::DeviceOrientation> DeviceOrientationNamed(std::string_view name) {
  using D = engine::DeviceOrientation;
  static const std::map<std::string, D, std::less<>> names = {
      {"portrait", D::Portrait},
      {"portraitUpsideDown", D::PortraitUpsideDown},
      {"landscapeLeft", D::LandscapeLeft},
      {"landscapeRight", D::LandscapeRight},
      {"faceUp", D::FaceUp},
      {"faceDown", D::FaceDown}};
  const auto found = names.find(name);
  if (found == names.end()) return std::nullopt;
  return found->second;
}

std::string ScriptStep::Describe() const {
  std::string subject;
  // The loop does not stop at a match, so the last key present would win; in the Actions table no
  // action takes two of these.
  for (const char* key : {"object", "scene", "contains", "key", "source", "file", "orientation"})
    if (arguments.contains(key)) subject = arguments[key].get<std::string>();
  for (const char* key : {"at", "from", "fingers"})
    if (subject.empty() && arguments.contains(key)) subject = arguments[key].dump();
  return fmt::format("line {}: {}{}{}", line, action, subject.empty() ? "" : " ", subject);
}

platform::Result<std::vector<ScriptStep>> ParseRunScript(std::string_view text) {
  std::vector<ScriptStep> steps;
  std::vector<std::string> errors;
  int line = 0;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(start, end - start);
    // For the last line this goes past text.size() and ends the loop. An empty text still makes
    // one pass, over an empty line.
    start = end + 1;
    // Counted before lines are skipped, so the numbers match the script as written.
    ++line;
    // Counting "\r" as blank lets scripts with Windows line ends through.
    const auto first = content.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || content.substr(first).starts_with("//") ||
        content[first] == '#')
      continue;
    // With exceptions off, bad syntax gives a discarded value. Valid JSON of another type, such as
    // 5, goes on to ParseStep, which refuses it.
    const json object = json::parse(content, nullptr, false);
    if (object.is_discarded()) {
      errors.push_back(fmt::format("line {}: not a JSON object", line));
      continue;
    }
    auto step = ParseStep(object, line);
    if (step)
      steps.push_back(std::move(step).Value());
    else
      errors.push_back(step.Error());
  }
  if (!errors.empty())
    return platform::Result<std::vector<ScriptStep>>::Failure(
        fmt::format("{}", fmt::join(errors, "\n")));
  if (steps.empty())
    return platform::Result<std::vector<ScriptStep>>::Failure("the script has no steps");
  return platform::Result<std::vector<ScriptStep>>::Success(std::move(steps));
}

}  // namespace app
