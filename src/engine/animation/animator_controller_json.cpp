// The JSON form of animator controllers (described in animator_controller.h).
#include <array>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "engine/animation/animator_controller.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A table of enum values and their JSON names, used in both directions: NameOf writes with it and
// Reader::Name reads with it.
template <class E>
using Names = std::initializer_list<std::pair<E, const char*>>;

// The array behind an initializer_list lives as long as the list object it initializes, here until
// the program ends, so these tables can be passed by reference at any time.
const Names<AnimatorParameterType> kTypes = {{AnimatorParameterType::Float, "float"},
                                             {AnimatorParameterType::Int, "int"},
                                             {AnimatorParameterType::Bool, "bool"},
                                             {AnimatorParameterType::Trigger, "trigger"}};
const Names<AnimatorConditionMode> kModes = {
    {AnimatorConditionMode::If, "if"},           {AnimatorConditionMode::IfNot, "ifNot"},
    {AnimatorConditionMode::Greater, "greater"}, {AnimatorConditionMode::Less, "less"},
    {AnimatorConditionMode::Equals, "equals"},   {AnimatorConditionMode::NotEqual, "notEqual"}};

// Gives an empty text for a value that is not in the table. A new enum value therefore needs an
// entry there, or ToJson would write a name that FromJson refuses.
template <class E>
std::string NameOf(const Names<E>& names, E value) {
  for (const auto& [v, n] : names)
    if (v == value) return n;
  return {};
}

// Reads one JSON object; the first problem is kept with the path where it was found.
class Reader {
 public:
  // Keeps references to the object and the error text, so both must outlive the reader. Nested
  // readers share one error text, which is how a problem deep inside reaches FromJson.
  Reader(const Json& object, std::string path, std::string& error)
      : object_(object), path_(std::move(path)), error_(error) {}

  // Comes first in each read, since the other methods take it that the value is an object.
  // Refusing unknown keys turns a misspelled optional key into an error instead of a silent
  // default.
  bool Expect(std::initializer_list<const char*> keys) {
    if (!object_.is_object()) return Fail(path_ + ": expected an object");
    for (const auto& [key, value] : object_.items()) {
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      if (!known) return Fail(path_ + ": unknown key '" + key + "'");
    }
    return true;
  }

  // Returns a pointer into the JSON object, or null when the key is absent; absence is an error
  // only for a required key.
  const Json* Get(const char* key, bool required) {
    const auto it = object_.find(key);
    if (it != object_.end()) return &*it;
    if (required) Fail(At(key) + " is missing");
    return nullptr;
  }

  bool String(const char* key, std::string& out, bool required) {
    const Json* v = Get(key, required);
    // An absent optional key counts as success and leaves `out` as it was, so the default from the
    // struct stays. For a required key, Get has already recorded the error.
    if (!v) return !required;
    if (!v->is_string()) return Fail(At(key) + " must be a string");
    out = v->get<std::string>();
    return true;
  }

  bool Number(const char* key, float& out) {
    const Json* v = Get(key, false);
    if (!v) return true;
    if (!v->is_number()) return Fail(At(key) + " must be a number");
    out = v->get<float>();
    return true;
  }

  bool Flag(const char* key, bool& out) {
    const Json* v = Get(key, false);
    if (!v) return true;
    if (!v->is_boolean()) return Fail(At(key) + " must be true or false");
    out = v->get<bool>();
    return true;
  }

  // The key is required, and `out` is written only when the text matches a name in the table
  // exactly.
  template <class E>
  bool Name(const char* key, const Names<E>& names, E& out) {
    std::string text;
    if (!String(key, text, true)) return false;
    for (const auto& [value, name] : names)
      if (text == name) return out = value, true;
    return Fail(At(key) + ": unknown value '" + text + "'");
  }

  // Reads each element of an array with `read(element, path)`.
  template <class Read>
  bool List(const char* key, bool required, Read read) {
    const Json* v = Get(key, required);
    if (!v) return !required;
    if (!v->is_array()) return Fail(At(key) + " must be a list");
    // Stops at the first element that fails. The path handed on carries the index, so an error in
    // the third state reads "states[2].name is missing".
    for (std::size_t i = 0; i < v->size(); ++i)
      if (!read((*v)[i], At(key) + "[" + std::to_string(i) + "]")) return false;
    return true;
  }

  // Returns false so that a caller can record and report a failure in one return statement. Later
  // messages are dropped in favour of the first.
  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

 private:
  // The root reader has an empty path, so its keys appear without a leading dot.
  std::string At(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

  const Json& object_;
  std::string path_;
  std::string& error_;
};

bool ReadParameter(const Json& json, const std::string& path, std::string& error,
                   AnimatorParameter& p) {
  Reader r(json, path, error);
  // The type must be read before the default, because it decides which JSON value is accepted and
  // which field receives it.
  if (!r.Expect({"name", "type", "default"}) || !r.String("name", p.name, true) ||
      !r.Name("type", kTypes, p.type))
    return false;
  const Json* value = r.Get("default", false);
  if (!value) return true;
  switch (p.type) {
    case AnimatorParameterType::Float:
      if (!value->is_number()) return r.Fail(path + ".default must be a number");
      p.defaultFloat = value->get<float>();
      return true;
    case AnimatorParameterType::Int:
      // A number written with a fraction part is refused even when it is whole: 3 is accepted, 3.0
      // is not.
      if (!value->is_number_integer()) return r.Fail(path + ".default must be a whole number");
      p.defaultInt = value->get<int>();
      return true;
    case AnimatorParameterType::Bool:
      if (!value->is_boolean()) return r.Fail(path + ".default must be true or false");
      p.defaultBool = value->get<bool>();
      return true;
    case AnimatorParameterType::Trigger:
      // The key alone is an error, whatever its value; a trigger starts unset.
      return r.Fail(path + ": a trigger has no default");
  }
  return true;
}

bool ReadState(const Json& json, const std::string& path, std::string& error, AnimatorState& s) {
  Reader r(json, path, error);
  // The chain stops at the first failure. Length, loop and speed are optional and keep the
  // defaults of AnimatorState.
  return r.Expect({"name", "length", "loop", "speed"}) && r.String("name", s.name, true) &&
         r.Number("length", s.length) && r.Flag("loop", s.loop) && r.Number("speed", s.speed);
}

bool ReadTransition(const Json& json, const std::string& path, std::string& error,
                    AnimatorTransition& t) {
  Reader r(json, path, error);
  if (!r.Expect({"from", "to", "exitTime", "conditions"}) || !r.String("from", t.from, true) ||
      !r.String("to", t.to, true))
    return false;
  // The presence of the key is what switches the exit time on, so it is looked up separately:
  // Number also succeeds when the key is absent and could not tell the two cases apart.
  t.hasExitTime = r.Get("exitTime", false) != nullptr;
  if (!r.Number("exitTime", t.exitTime)) return false;
  return r.List("conditions", false, [&](const Json& element, const std::string& at) {
    AnimatorCondition c;
    // Uses the element's own path but the same error text as the outer reader.
    Reader cr(element, at, error);
    if (!cr.Expect({"parameter", "mode", "threshold"}) ||
        !cr.String("parameter", c.parameter, true) || !cr.Name("mode", kModes, c.mode) ||
        !cr.Number("threshold", c.threshold))
      return false;
    // Only a condition that was read completely is added.
    t.conditions.push_back(std::move(c));
    return true;
  });
}

}  // namespace

std::string ToString(AnimatorParameterType type) { return NameOf(kTypes, type); }

platform::Result<AnimatorController> AnimatorController::FromJson(std::string_view text) {
  // With exceptions turned off, a syntax error gives a discarded value, which is checked before
  // anything else touches it.
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded())
    return platform::Result<AnimatorController>::Failure("animator controller: not valid JSON");
  AnimatorController controller;
  std::string error;
  Reader r(json, "", error);
  // Reads in a fixed order and stops at the first failure, so a text with several problems reports
  // one. Only the states are required; references between the lists are left to Validate.
  const bool read =
      r.Expect({"name", "parameters", "states", "defaultState", "transitions"}) &&
      r.String("name", controller.name, false) &&
      r.String("defaultState", controller.defaultState, false) &&
      r.List("parameters", false,
             [&](const Json& e, const std::string& path) {
               // The new element is filled in place. The reference stays valid because reading one
               // element adds nothing to the same list.
               return ReadParameter(e, path, error, controller.parameters.emplace_back());
             }) &&
      r.List("states", true,
             [&](const Json& e, const std::string& path) {
               return ReadState(e, path, error, controller.states.emplace_back());
             }) &&
      r.List("transitions", false, [&](const Json& e, const std::string& path) {
        return ReadTransition(e, path, error, controller.transitions.emplace_back());
      });
  // Validation runs only after a complete read; otherwise its result would overwrite the more
  // exact reading error.
  if (read) error = controller.Validate();
  if (!error.empty())
    return platform::Result<AnimatorController>::Failure("animator controller: " + error);
  return platform::Result<AnimatorController>::Success(std::move(controller));
}

// Writes a form that FromJson reads back, leaving out keys whose absence carries meaning.
std::string AnimatorController::ToJson() const {
  Json json = Json::object();
  if (!name.empty()) json["name"] = name;
  json["parameters"] = Json::array();
  for (const auto& p : parameters) {
    Json entry{{"name", p.name}, {"type", NameOf(kTypes, p.type)}};
    // Each type writes only its own default, and a trigger writes none, because ReadParameter
    // refuses one. A float is widened to double, so 0.1 appears as 0.10000000149011612 and reads
    // back as the same float.
    if (p.type == AnimatorParameterType::Float) entry["default"] = p.defaultFloat;
    if (p.type == AnimatorParameterType::Int) entry["default"] = p.defaultInt;
    if (p.type == AnimatorParameterType::Bool) entry["default"] = p.defaultBool;
    json["parameters"].push_back(std::move(entry));
  }
  json["states"] = Json::array();
  for (const auto& s : states)
    json["states"].push_back(
        {{"name", s.name}, {"length", s.length}, {"loop", s.loop}, {"speed", s.speed}});
  if (!defaultState.empty()) json["defaultState"] = defaultState;
  json["transitions"] = Json::array();
  for (const auto& t : transitions) {
    Json entry{{"from", t.from}, {"to", t.to}, {"conditions", Json::array()}};
    // Written only when set, since the key itself would turn the exit time on when read back.
    if (t.hasExitTime) entry["exitTime"] = t.exitTime;
    // The threshold is written for every mode, also for those that do not use it; the reader
    // accepts it with any mode.
    for (const auto& c : t.conditions)
      entry["conditions"].push_back({{"parameter", c.parameter},
                                     {"mode", NameOf(kModes, c.mode)},
                                     {"threshold", c.threshold}});
    json["transitions"].push_back(std::move(entry));
  }
  return json.dump();
}

}  // namespace engine
