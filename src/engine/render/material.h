#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector4.h"
#include "engine/render/texture.h"

namespace engine {

enum class MaterialPropertyType { Int, Float, Color, Vector, Texture };

// The settings a shader draws with: named int, float, colour, vector and texture properties.
// A material has the properties its shader declares (set when it is made or loaded) and any
// set later. Ints and floats read as each other, and so do colours and vectors; a property keeps
// the kind it was made with. Reading a missing property, or setting one of another kind (a
// texture into a float), is logged; the read gives zero / null and the write changes nothing.
class Material : public Object {
 public:
  // The render queue of opaque geometry.
  static constexpr int kGeometryQueue = 2000;

  explicit Material(std::string shaderName);
  // A copy with its own property values; the textures themselves are shared.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;

  std::string name;
  std::string shaderName;
  int renderQueue = kGeometryQueue;

  bool HasProperty(std::string_view property) const;
  std::optional<MaterialPropertyType> GetPropertyType(std::string_view property) const;
  // Every property, by name.
  std::vector<std::string> GetPropertyNames() const;

  int GetInt(std::string_view property) const;
  void SetInt(std::string_view property, int value);
  float GetFloat(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  Color GetColor(std::string_view property) const;
  void SetColor(std::string_view property, const Color& value);
  Vector4 GetVector(std::string_view property) const;
  void SetVector(std::string_view property, const Vector4& value);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture> value);

  // The conventional slots "_Color" and "_MainTex".
  Color color() const { return GetColor(kColor); }
  void SetColor(const Color& value) { SetColor(kColor, value); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(std::shared_ptr<Texture> value) {
    SetTexture(kMainTexture, std::move(value));
  }

  // Takes over every property of `other` (name, shader and queue stay).
  void CopyPropertiesFromMaterial(const Material& other);

 private:
  static constexpr std::string_view kColor = "_Color";
  static constexpr std::string_view kMainTexture = "_MainTex";

  // Alternatives in the order of MaterialPropertyType.
  using Value = std::variant<int, float, Color, Vector4, std::shared_ptr<Texture>>;
  const Value* Find(std::string_view property, const char* kind) const;
  // The property as `Result`, converted from `Alternative` (int and float, colour and vector).
  template <class Result, class Alternative>
  Result Read(std::string_view property, const char* kind, Result fallback) const;
  void Store(std::string_view property, Value value);

  std::map<std::string, Value, std::less<>> properties_;
};

}  // namespace engine
