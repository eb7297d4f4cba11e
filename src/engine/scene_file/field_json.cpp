/*
 * Converts field values between JSON and FieldValue, guided by a FieldType that says which form to
 * expect. ReadFieldJson hands the value to a FieldReader, whose Read picks a branch by kind and
 * calls itself for list elements, struct members and call arguments; a failure gathers its
 * location on the way back out. WriteFieldJson goes the other way through a FieldWriter, which
 * picks an overload by what the value holds. Both look up types in the registry and leave finding
 * or naming objects to the callbacks passed in.
 */
#include "engine/scene_file/field_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/log.h"

namespace engine {
namespace {

using ojson = nlohmann::ordered_json;
using Failure = std::optional<FieldJsonError>;

// The location starts out empty, meaning the value at hand; callers further out put their part in
// front with Within.
Failure Fail(std::string message) { return FieldJsonError{"", std::move(message)}; }

Failure Expects(const std::string& what, JsonValue j) {
  return Fail("expects " + what + ", not " + j.typeName());
}

// Built by appending: GCC 12 at -O3 warns falsely about "[" + std::to_string(i).
std::string IndexLocation(std::size_t index) {
  std::string location = "[";
  location += std::to_string(index);
  location += ']';
  return location;
}

// Puts one step of the path in front of a failure as it travels outwards: ".name" failing inside
// element 2 becomes "[2].name". An empty inner means success and passes through unchanged, so a
// result can be wrapped without testing it first.
Failure Within(std::string location, Failure inner) {
  if (inner) inner->location = std::move(location) + inner->location;
  return inner;
}

// A number a float holds: one beyond its range would become infinite, which no file can say,
// so a written file would not read back.
std::optional<float> FloatOf(JsonValue j) {
  if (!j.isNumber()) return std::nullopt;
  const double value = j.number();
  // Written as a negated <= so that a NaN, for which the comparison is false, is turned away too.
  if (!(std::abs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(value);
}

Failure ReadFloat(JsonValue j, float& out) {
  const std::optional<float> value = FloatOf(j);
  // FloatOf fails for non-numbers and for numbers out of range alike, so the type is checked again
  // to choose the message: 1e39 is a number but exceeds the float limit of about 3.4e38.
  if (!value)
    return j.isNumber() ? Fail("a number beyond the range of float") : Expects("float", j);
  out = *value;
  return {};
}

// Needs an array of exactly count numbers. A wrong length is found before the first write, but a
// bad element in the middle leaves the earlier ones written, so the buffer must not be relied on
// after such a failure.
bool ReadFloats(JsonValue j, std::size_t count, float* out) {
  if (!j.isArray() || j.size() != count) return false;
  for (JsonValue element : j) {
    const std::optional<float> value = FloatOf(element);
    if (!value) return false;
    *out++ = *value;
  }
  return true;
}

// Without a last pair of digits alpha stays 1: "#FF8000" gives 1, 128/255 (about 0.502), 0 and 1.
std::optional<Color> ReadHexColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  float channels[4] = {0, 0, 0, 1};
  for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
    // from_chars succeeds as soon as it has read one digit, so the end is checked as well;
    // otherwise the pair "1G" would be read as 1.
    if (error != std::errc() || end != text.data() + i + 2) return std::nullopt;
    channels[c] = static_cast<float>(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The double that prints as the shortest text reading back to this float, so files say 0.1
// rather than 0.10000000149011612.
double ShortestNumber(float value) {
  char text[32];
  // The last byte is held back for the terminator, which to_chars does not write and strtod needs.
  auto [end, error] = std::to_chars(text, text + sizeof text - 1, value);
  if (error != std::errc()) return value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

ojson Floats(std::initializer_list<float> values) {
  ojson array = ojson::array();
  for (float v : values) array.push_back(ShortestNumber(v));
  return array;
}

// Has three outcomes: monostate for null, the parsed text, or an error. It checks the form alone;
// ReadReference passes the text on to the resolver.
std::variant<std::monostate, ReferenceText, FieldJsonError> ReadReferenceText(JsonValue j) {
  if (j.isNull()) return std::monostate{};
  if (j.isString()) {
    const std::string_view text = j.text();
    // Splits at the last colon, so "A:B:Button" gives the path "A:B" and the component "Button".
    // In this short form a path with a colon needs a component after it, or its tail is taken for
    // one; the object form has no such limit.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return ReferenceText{std::string(text), ""};
    return ReferenceText{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
  }
  if (j.isObject()) {
    ReferenceText text;
    bool hasPath = false;
    for (JsonValue member : j) {
      if (member.key() == "ref" && member.isString()) {
        text.path = member.string();
        hasPath = true;
      } else if (member.key() == "component" && member.isString()) {
        text.component = member.string();
      } else if (member.key() != "ref" && member.key() != "component") {
        return FieldJsonError{"", "unknown key '" + std::string(member.key()) + "' in a reference"};
      } else {
        // The key is a known one here, so it is the value that has the wrong type.
        return FieldJsonError{"." + std::string(member.key()),
                              std::string("expects string, not ") + member.typeName()};
      }
    }
    // The test is for the key, not its content: an empty text counts as a path here and is left to
    // the resolver.
    if (!hasPath) return FieldJsonError{"", "a reference needs a text 'ref'"};
    return text;
  }
  return FieldJsonError{"", std::string("expects a reference, not ") + j.typeName()};
}

// Keeps references to the registry and the resolvers, not copies, so it must not outlive them.
class FieldReader {
 public:
  FieldReader(const TypeRegistry& registry, const ReferenceResolver& resolve,
              const AssetResolver& resolveAsset)
      : registry_(registry), resolve_(resolve), resolveAsset_(resolveAsset) {}

  // The branches assign out as their last step, after the value has been accepted, so on failure
  // it keeps what it held. Lists, structs and call arguments come back here with their own type,
  // so the nesting of the JSON has to follow the nesting of the types.
  Failure Read(const FieldType& type, JsonValue j, FieldValue& out) const {
    switch (type.kind) {
      case FieldKind::Bool:
        if (!j.isBoolean()) return Expects("bool", j);
        out = j.boolean();
        return {};
      case FieldKind::Int: {
        int value = 0;
        if (auto failure = ReadInt(j, value)) return failure;
        out = value;
        return {};
      }
      case FieldKind::Float: {
        float value = 0;
        if (auto failure = ReadFloat(j, value)) return failure;
        out = value;
        return {};
      }
      case FieldKind::Double:
        // An integer such as 3 is accepted too and widened by number(); ReadInt allows no such
        // conversion the other way.
        if (!j.isNumber()) return Expects("double", j);
        out = j.number();
        return {};
      case FieldKind::String:
        if (!j.isString()) return Expects("string", j);
        out = j.string();
        return {};
      case FieldKind::Enum:
        return ReadEnum(type, j, out);
      case FieldKind::Vector2:
        return ReadVector<Vector2, 2>(j, "Vector2 [x, y]", out);
      case FieldKind::Vector3:
        return ReadVector<Vector3, 3>(j, "Vector3 [x, y, z]", out);
      case FieldKind::Vector4:
        return ReadVector<Vector4, 4>(j, "Vector4 [x, y, z, w]", out);
      case FieldKind::Quaternion:
        return ReadQuaternion(j, out);
      case FieldKind::Color:
        return ReadColor(j, out);
      case FieldKind::Rect:
        return ReadRect(j, out);
      case FieldKind::Reference: {
        Ref<Object> ref;
        if (auto failure = ReadReference(type, j, ref)) return failure;
        out = ref;
        return {};
      }
      case FieldKind::Asset:
        return ReadAsset(type, j, out);
      case FieldKind::List:
        return ReadList(type, j, out);
      case FieldKind::Struct:
        return ReadStruct(type, j, out);
      case FieldKind::Event:
        return ReadEvent(j, out);
    }
    // Reached when kind matches none of the cases above.
    return Fail("unsupported field type");
  }

 private:
  static Failure ReadInt(JsonValue j, int& out) {
    // Decided by how the number was parsed, not by its value: 3.0 is a Float in the document and
    // is refused for an int field.
    if (j.isFloat()) return Fail("expects int, not a fraction");
    if (!j.isInteger()) return Expects("int", j);
    const std::int64_t wide = j.integer();
    // Checked while still 64 bits wide; with a 32-bit int the cast would turn 4294967296 into 0
    // with no sign of the loss.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
      return Fail("expects int, not a number out of its range");
    out = static_cast<int>(wide);
    return {};
  }

  // Takes a member name or a plain number. The writer falls back to the number for a value that
  // has no name, and for an unregistered enum it is the one form that can be read. A number is not
  // compared with the members.
  Failure ReadEnum(const FieldType& type, JsonValue j, FieldValue& out) const {
    const EnumInfo* info = registry_.FindEnum(type.type);
    if (j.isString()) {
      if (!info)
        return Fail("enum type " + TypeRegistry::CppName(type.type) + " is not registered");
      const int* value = info->ValueOf(j.text());
      if (!value)
        return Fail("enum '" + info->shortName() + "' has no member '" + j.string() + "'");
      out = *value;
      return {};
    }
    if (j.isNumber() || !info) {
      int value = 0;
      if (auto failure = ReadInt(j, value)) return failure;
      out = value;
      return {};
    }
    // Both branches above return when info is null, so it can be used here.
    return Expects(info->shortName() + " member name", j);
  }

  // N is both the required array length and the number of components copied; V must accept an int
  // index.
  template <class V, std::size_t N>
  static Failure ReadVector(JsonValue j, const char* what, FieldValue& out) {
    float f[N];
    if (!ReadFloats(j, N, f)) return Expects(what, j);
    V v;
    for (std::size_t i = 0; i < N; ++i) v[static_cast<int>(i)] = f[i];
    out = v;
    return {};
  }

  static Failure ReadQuaternion(JsonValue j, FieldValue& out) {
    float f[4];
    if (ReadFloats(j, 4, f)) {
      out = Quaternion{f[0], f[1], f[2], f[3]};
      return {};
    }
    // Find gives nothing for a value that is not an object, and the size test refuses further keys
    // beside "euler".
    if (auto euler = j.Find("euler"); euler && j.size() == 1 && ReadFloats(*euler, 3, f)) {
      out = Quaternion::Euler(f[0], f[1], f[2]);
      return {};
    }
    return Expects("Quaternion [x, y, z, w] or {\"euler\": [x, y, z]}", j);
  }

  static Failure ReadColor(JsonValue j, FieldValue& out) {
    float f[4] = {0, 0, 0, 1};
    // A list of three leaves f[3] at its initial 1, so [1, 0, 0] becomes an opaque red. The first
    // attempt does not disturb that default, as ReadFloats compares the length before it writes.
    if (ReadFloats(j, 4, f) || ReadFloats(j, 3, f)) {
      out = Color{f[0], f[1], f[2], f[3]};
      return {};
    }
    if (auto color = j.isString() ? ReadHexColor(j.text()) : std::nullopt) {
      out = *color;
      return {};
    }
    return Expects("Color [r, g, b, a] or \"#RRGGBBAA\"", j);
  }

  static Failure ReadRect(JsonValue j, FieldValue& out) {
    float f[4];
    if (ReadFloats(j, 4, f)) {
      out = Rect{f[0], f[1], f[2], f[3]};
      return {};
    }
    // Four members in which four different names are found leave no room for an unknown or
    // repeated key, so neither needs its own check.
    if (j.isObject() && j.size() == 4) {
      static constexpr std::string_view kNames[] = {"x", "y", "width", "height"};
      bool complete = true;
      for (std::size_t i = 0; i < 4 && complete; ++i) {
        auto member = j.Find(kNames[i]);
        const std::optional<float> value = member ? FloatOf(*member) : std::nullopt;
        // A missing or unusable member ends the loop through its condition, and f is then not
        // used.
        complete = value.has_value();
        if (complete) f[i] = *value;
      }
      if (complete) {
        out = Rect{f[0], f[1], f[2], f[3]};
        return {};
      }
    }
    return Expects("Rect [x, y, width, height]", j);
  }

  // Null gives an empty reference without asking the resolver. Otherwise the resolver decides, and
  // its reason becomes the message.
  Failure ReadReference(const FieldType& type, JsonValue j, Ref<Object>& out) const {
    auto text = ReadReferenceText(j);
    if (auto* failure = std::get_if<FieldJsonError>(&text)) return *failure;
    if (auto* reference = std::get_if<ReferenceText>(&text)) {
      if (auto reason = resolve_(*reference, type, out)) return Fail(*reason);
    } else {
      out = Ref<Object>();
    }
    return {};
  }

  Failure ReadAsset(const FieldType& type, JsonValue j, FieldValue& out) const {
    if (j.isNull()) {
      out = std::shared_ptr<Object>();
      return {};
    }
    const char* form = "an asset {\"asset\": PATH} or {\"bundle\": NAME}";
    // With exactly one member the loop below runs once, so "asset" and "bundle" cannot be given
    // together.
    if (!j.isObject() || j.size() != 1) return Expects(form, j);
    // The key "asset" leaves place at the default of AssetOrigin; "bundle" replaces it.
    AssetOrigin reference;
    for (JsonValue member : j) {
      if (member.key() == "bundle")
        reference.place = AssetOrigin::Place::Bundle;
      else if (member.key() != "asset")
        return Fail("unknown key '" + std::string(member.key()) + "' in an asset reference");
      if (!member.isString() || member.text().empty())
        return Within("." + std::string(member.key()), Expects("a non-empty text", member));
      reference.name = member.string();
    }
    std::shared_ptr<Object> asset;
    if (auto reason = resolveAsset_(reference, type, asset)) return Fail(*reason);
    out = std::move(asset);
    return {};
  }

  Failure ReadList(const FieldType& type, JsonValue j, FieldValue& out) const {
    if (!j.isArray()) return Expects(registry_.TypeName(type), j);
    // Sized up front so that elements are read straight into their slots.
    FieldValues values(j.size());
    std::size_t i = 0;
    for (JsonValue element : j) {
      if (auto failure = Read(*type.element, element, values[i]))
        return Within(IndexLocation(i), failure);
      ++i;
    }
    out = std::move(values);
    return {};
  }

  // Fields the file leaves out stay empty, so they keep the value the record has.
  Failure ReadStruct(const FieldType& type, JsonValue j, FieldValue& out) const {
    const TypeInfo* info = registry_.Find(type.type);
    if (!info)
      return Fail("struct type " + TypeRegistry::CppName(type.type) + " is not registered");
    if (!j.isObject()) return Expects(info->shortName(), j);
    std::vector<const FieldInfo*> fields;
    // A field's position in this list is its slot in values, and the writer counts through
    // ForEachField in the same way. With fields a, b and c, the JSON {"c": 1} fills slot 2 and
    // leaves slots 0 and 1 empty.
    info->ForEachField([&](const FieldInfo& field) { fields.push_back(&field); });
    FieldValues values(fields.size());
    for (JsonValue member : j) {
      // Members may come in a different order from the fields, so the search starts again from the
      // first field. A repeated name is read into the same slot twice, and the later value stays.
      std::size_t index = 0;
      while (index < fields.size() && fields[index]->name() != member.key()) ++index;
      const std::string key(member.key());
      if (index == fields.size())
        return Fail("struct '" + info->shortName() + "' has no field '" + key + "'");
      if (auto failure = Read(fields[index]->type(), member, values[index]))
        return Within("." + key, failure);
    }
    out = std::move(values);
    return {};
  }

  // One bad call rejects the whole list, since the calls are gathered locally and moved to out at
  // the end.
  Failure ReadEvent(JsonValue j, FieldValue& out) const {
    if (!j.isArray()) return Expects("a list of calls", j);
    std::vector<PersistentCall> calls(j.size());
    std::size_t i = 0;
    for (JsonValue element : j) {
      if (auto failure = ReadCall(element, calls[i])) return Within(IndexLocation(i), failure);
      ++i;
    }
    out = std::move(calls);
    return {};
  }

  // The steps depend on one another: the target must be resolved before its type can be found, the
  // type before the operation, and the operation before the argument, because its parameter says
  // how the argument is read.
  Failure ReadCall(JsonValue j, PersistentCall& call) const {
    if (!j.isObject()) return Expects("a call {\"target\", \"operation\", \"argument\"}", j);
    for (JsonValue member : j)
      if (member.key() != "target" && member.key() != "operation" && member.key() != "argument")
        return Fail("unknown key '" + std::string(member.key()) + "' in a call");
    auto operation = j.Find("operation");
    if (!operation || !operation->isString()) return Fail("a call needs a text 'operation'");
    call.operation = operation->string();
    auto target = j.Find("target");
    if (!target) return Fail("a call needs a 'target'");
    if (auto failure = ReadReference(EventTargetType(), *target, call.target))
      return Within(".target", failure);
    // A null target passes ReadReference as an empty reference. It is refused here because the
    // next lines dereference it.
    if (!call.target) return Fail("a call needs a 'target'");

    const Object& targetObject = *call.target.get();
    // Looked up from the object found, since the declared target type is just Object and does not
    // tell which operations are available.
    const TypeInfo* type = registry_.FindFor(targetObject);
    if (!type)
      return Fail("the target's type " + TypeRegistry::CppName(typeid(targetObject)) +
                  " is not registered");
    const OperationInfo* info = type->FindOperation(call.operation);
    if (!info) return Fail("'" + type->shortName() + "' has no operation '" + call.operation + "'");
    auto argument = j.Find("argument");
    const FieldType* parameter = info->parameter();
    if (!parameter) {
      // An explicit null counts as no argument, so it is accepted for an operation without a
      // parameter.
      if (argument && !argument->isNull())
        return Within(".argument", Fail("operation '" + call.operation + "' takes no argument"));
      return {};
    }
    if (!argument || argument->isNull()) {
      // A reference or an asset left out is null, as a field's would be.
      if (parameter->kind == FieldKind::Reference)
        call.argument = Ref<Object>();
      else if (parameter->kind == FieldKind::Asset)
        call.argument = std::shared_ptr<Object>();
      else
        return Fail("operation '" + call.operation + "' needs an argument");
      return {};
    }
    return Within(".argument", Read(*parameter, *argument, call.argument));
  }

  const TypeRegistry& registry_;
  const ReferenceResolver& resolve_;
  const AssetResolver& resolveAsset_;
};

// The counterpart of FieldReader, but with no way to report failure: a reference that cannot be
// named becomes null, and a call whose target cannot be named is dropped with a warning.
class FieldWriter {
 public:
  FieldWriter(const TypeRegistry& registry, const ReferenceNamer& name)
      : registry_(registry), name_(name) {}

  // Chooses by the alternative the variant holds, not by type.kind, so a new alternative needs its
  // own WriteValue. The kind is consulted where one C++ type serves two kinds: int for Int and
  // Enum, FieldValues for List and Struct.
  ojson Write(const FieldType& type, const FieldValue& value) const {
    return std::visit([&](const auto& v) { return WriteValue(type, v); }, value.data);
  }

 private:
  ojson WriteValue(const FieldType&, std::monostate) const { return nullptr; }
  ojson WriteValue(const FieldType&, bool v) const { return v; }
  // An enum value with no registered name falls through to its number, which ReadEnum accepts.
  ojson WriteValue(const FieldType& type, int v) const {
    if (type.kind == FieldKind::Enum)
      if (const EnumInfo* info = registry_.FindEnum(type.type))
        if (const std::string* name = info->NameOf(v)) return *name;
    return v;
  }
  ojson WriteValue(const FieldType&, float v) const { return ShortestNumber(v); }
  ojson WriteValue(const FieldType&, double v) const { return v; }
  ojson WriteValue(const FieldType&, const std::string& v) const { return v; }
  ojson WriteValue(const FieldType&, const Vector2& v) const { return Floats({v.x, v.y}); }
  ojson WriteValue(const FieldType&, const Vector3& v) const { return Floats({v.x, v.y, v.z}); }
  ojson WriteValue(const FieldType&, const Vector4& v) const {
    return Floats({v.x, v.y, v.z, v.w});
  }
  ojson WriteValue(const FieldType&, const Quaternion& v) const {
    return Floats({v.x, v.y, v.z, v.w});
  }
  ojson WriteValue(const FieldType&, const Color& v) const { return Floats({v.r, v.g, v.b, v.a}); }
  ojson WriteValue(const FieldType&, const Rect& v) const {
    return Floats({v.x, v.y, v.width, v.height});
  }
  ojson WriteValue(const FieldType&, const Ref<Object>& v) const { return WriteReference(v); }
  ojson WriteValue(const FieldType&, const std::shared_ptr<Object>& asset) const {
    if (!asset) return nullptr;
    const auto origin = AssetOriginOf(*asset);
    if (!origin) {
      platform::Log::Warning("An asset made in code, not loaded from a file, is written as null");
      return nullptr;
    }
    // The double braces matter: nlohmann turns a list of pairs that start with a string into an
    // object, here one with a single key.
    return {{origin->place == AssetOrigin::Place::Bundle ? "bundle" : "asset", origin->name}};
  }

  ojson WriteValue(const FieldType& type, const FieldValues& values) const {
    if (type.kind == FieldKind::List) {
      ojson list = ojson::array();
      for (const auto& v : values) list.push_back(Write(*type.element, v));
      return list;
    }
    ojson record = ojson::object();
    const TypeInfo* info = registry_.Find(type.type);
    if (!info) return record;
    std::size_t index = 0;
    // The index moves on even past the end of values, so a field stays paired with its own slot;
    // fields without a slot are left out.
    info->ForEachField([&](const FieldInfo& field) {
      if (index < values.size()) record[field.name()] = Write(field.type(), values[index]);
      ++index;
    });
    return record;
  }

  ojson WriteValue(const FieldType&, const std::vector<PersistentCall>& calls) const {
    ojson list = ojson::array();
    for (const auto& call : calls) {
      // A call needs its target to be read back; one outside the written objects (moved to
      // the persistent scene, say) cannot be named, like one whose target is gone.
      ojson target = WriteReference(call.target);
      // This also protects ParameterOf below, which dereferences the target: an empty one gives
      // null here, and the loop moves on.
      if (target.is_null()) {
        platform::Log::Warning(
            "A call to '" + call.operation +
            "' whose target is gone or outside the written objects is not written");
        continue;
      }
      ojson written = {{"target", std::move(target)}, {"operation", call.operation}};
      // The parameter's type is needed to write the argument, so the key is left out when the
      // operation is not found or takes none.
      if (const FieldType* parameter = ParameterOf(call); parameter && !call.argument.empty())
        written["argument"] = Write(*parameter, call.argument);
      list.push_back(std::move(written));
    }
    return list;
  }

  const FieldType* ParameterOf(const PersistentCall& call) const {
    const TypeInfo* type = registry_.FindFor(*call.target.get());
    const OperationInfo* operation = type ? type->FindOperation(call.operation) : nullptr;
    return operation ? operation->parameter() : nullptr;
  }

  // Writes the object form, not "path:component", so a path that contains a colon is read back
  // whole.
  ojson WriteReference(const Ref<Object>& ref) const {
    if (!ref) return nullptr;
    auto text = name_(*ref.get());
    if (!text) return nullptr;
    ojson written = {{"ref", text->path}};
    if (!text->component.empty()) written["component"] = text->component;
    return written;
  }

  const TypeRegistry& registry_;
  const ReferenceNamer& name_;
};

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference may be held.
const FieldType& EventTargetType() {
  static const FieldType type{.kind = FieldKind::Reference,
                              .type = typeid(Object),
                              .accepts = &reflection_detail::Accepts<Object>,
                              .findOn = &reflection_detail::FindOn<GameObject>};
  return type;
}

std::optional<FieldJsonError> ReadFieldJson(const TypeRegistry& registry, const FieldType& type,
                                            JsonValue j, const ReferenceResolver& resolve,
                                            const AssetResolver& resolveAsset, FieldValue& out) {
  return FieldReader(registry, resolve, resolveAsset).Read(type, j, out);
}

ojson WriteFieldJson(const TypeRegistry& registry, const FieldType& type, const FieldValue& value,
                     const ReferenceNamer& name) {
  return FieldWriter(registry, name).Write(type, value);
}

}  // namespace engine
