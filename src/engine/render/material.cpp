/*
 * Stores a material's named properties as variants in a sorted map and converts between related
 * kinds on the way in and out. The setters funnel into Store, which creates a missing property or
 * converts the value to the kind already there. The typed getters funnel into Read, which looks
 * the property up through Find and converts the result. Mismatches are logged and leave the stored
 * data as it was.
 */
#include "engine/render/material.h"

#include <type_traits>

#include "platform/log.h"

namespace engine {
namespace {

// The variant index doubles as the enum value, so a new kind must take the same position in both,
// and KindName needs a name for it.
MaterialPropertyType TypeOf(std::size_t variantIndex) {
  return static_cast<MaterialPropertyType>(variantIndex);
}

const char* KindName(MaterialPropertyType type) {
  switch (type) {
    case MaterialPropertyType::Int:
      return "int";
    case MaterialPropertyType::Float:
      return "float";
    case MaterialPropertyType::Color:
      return "colour";
    case MaterialPropertyType::Vector:
      return "vector";
    case MaterialPropertyType::Texture:
      return "texture";
  }
  return "?";
}

bool IsNumber(MaterialPropertyType type) {
  return type == MaterialPropertyType::Int || type == MaterialPropertyType::Float;
}
bool IsFourFloats(MaterialPropertyType type) {
  return type == MaterialPropertyType::Color || type == MaterialPropertyType::Vector;
}
// The relation works both ways: an int property accepts a float and the reverse, likewise for
// colours and vectors. A texture matches nothing but a texture.
bool Compatible(MaterialPropertyType stored, MaterialPropertyType given) {
  return stored == given || (IsNumber(stored) && IsNumber(given)) ||
         (IsFourFloats(stored) && IsFourFloats(given));
}

}  // namespace

Material::Material(std::string shader) : shaderName(std::move(shader)) {}

// The base is default-constructed, not copied. Copying the map duplicates the plain values and
// shares ownership of the textures.
Material::Material(const Material& other)
    : Object(),
      name(other.name),
      shaderName(other.shaderName),
      renderQueue(other.renderQueue),
      properties_(other.properties_) {}

bool Material::HasProperty(std::string_view property) const {
  // The map's transparent comparison lets the view be looked up without building a string.
  return properties_.find(property) != properties_.end();
}

std::optional<MaterialPropertyType> Material::GetPropertyType(std::string_view property) const {
  auto it = properties_.find(property);
  if (it == properties_.end()) return std::nullopt;
  return TypeOf(it->second.index());
}

// Names come out in the map's sorted order, not in the order they were added.
std::vector<std::string> Material::GetPropertyNames() const {
  std::vector<std::string> names;
  for (const auto& [property, value] : properties_) names.push_back(property);
  return names;
}

// `kind` serves only the warning; the stored kind is not checked here. The pointer refers into the
// map, so it must not be kept across CopyPropertiesFromMaterial.
const Material::Value* Material::Find(std::string_view property, const char* kind) const {
  auto it = properties_.find(property);
  if (it == properties_.end()) {
    platform::Log::Warning("Material '" + name + "' with shader '" + shaderName + "' has no " +
                           kind + " property '" + std::string(property) + "'");
    return nullptr;
  }
  return &it->second;
}

void Material::Store(std::string_view property, Value value) {
  auto it = properties_.find(property);
  // The first write decides the kind, and later writes are converted to it. SetFloat on a new name
  // makes a float property, which a later SetInt leaves a float.
  if (it == properties_.end()) {
    properties_.emplace(std::string(property), std::move(value));
    return;
  }
  const MaterialPropertyType stored = TypeOf(it->second.index());
  const MaterialPropertyType given = TypeOf(value.index());
  if (!Compatible(stored, given)) {
    platform::Log::Error("Material '" + name + "': cannot set the " + KindName(stored) +
                         " property '" + std::string(property) + "' to a " + KindName(given));
    return;
  }
  // The property keeps its own kind: an int stays an int when a float is written into it.
  it->second = std::visit(
      [&value](const auto& current) {
        using Stored = std::decay_t<decltype(current)>;
        // The outer visit supplies the stored type and the inner one the given value, so 2.7
        // written into an int property is stored as 2. The branch without a cast exists because
        // visit must compile for all pairs of types; pairs that passed Compatible do have a
        // conversion.
        return std::visit(
            [](const auto& v) -> Value {
              if constexpr (requires { static_cast<Stored>(v); })
                return static_cast<Stored>(v);
              else
                return v;
            },
            value);
      },
      it->second);
}

// Tries the requested type first, then its related one, so a float of 1.9 read as an int gives 1.
// Find has already logged a missing property, which is why that case returns the fallback silently
// and the warning below is left to a wrong kind.
template <class Result, class Alternative>
Result Material::Read(std::string_view property, const char* kind, Result fallback) const {
  const Value* value = Find(property, kind);
  if (!value) return fallback;
  if (const auto* exact = std::get_if<Result>(value)) return *exact;
  if (const auto* other = std::get_if<Alternative>(value)) return static_cast<Result>(*other);
  platform::Log::Warning("Material '" + name + "': property '" + std::string(property) +
                         "' is not a " + kind);
  return fallback;
}

int Material::GetInt(std::string_view property) const {
  return Read<int, float>(property, "int", 0);
}
float Material::GetFloat(std::string_view property) const {
  return Read<float, int>(property, "float", 0.0f);
}
Color Material::GetColor(std::string_view property) const {
  return Read<Color, Vector4>(property, "colour", Color::clear());
}
Vector4 Material::GetVector(std::string_view property) const {
  return Read<Vector4, Color>(property, "vector", Vector4::zero());
}
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  using TexturePointer = std::shared_ptr<Texture>;
  // Textures have no related kind, so the same type is named twice and the second try changes
  // nothing.
  return Read<TexturePointer, TexturePointer>(property, "texture", nullptr);
}

// The argument's type selects the variant alternative, and with it the kind a new property gets.
void Material::SetInt(std::string_view property, int value) { Store(property, value); }
void Material::SetFloat(std::string_view property, float value) { Store(property, value); }
void Material::SetColor(std::string_view property, const Color& value) { Store(property, value); }
void Material::SetVector(std::string_view property, const Vector4& value) {
  Store(property, value);
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> value) {
  Store(property, std::move(value));
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  // The whole map is replaced: properties that `other` lacks disappear, and the kinds become those
  // of `other`, without the compatibility check in Store.
  properties_ = other.properties_;
}

}  // namespace engine
