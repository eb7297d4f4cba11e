/*
 * Lets a material override parts of a draw call through named number properties. A property that
 * is present and numeric replaces the matching field; otherwise the field keeps what the caller
 * put there, so the call must hold its defaults before this runs.
 */
#include "engine/render/material_render_state.h"

#include <optional>
#include <string_view>

namespace engine {
namespace {

// The kind is looked up first because GetInt logs a missing property, and a material without these
// settings is normal.
std::optional<int> IntProperty(const Material& material, std::string_view name) {
  const auto type = material.GetPropertyType(name);
  if (type != MaterialPropertyType::Int && type != MaterialPropertyType::Float) return std::nullopt;
  return material.GetInt(name);
}

}  // namespace

void ApplyMaterialRenderState(const Material& material, platform::DrawCall& call) {
  if (const auto compare = IntProperty(material, "_StencilComp");
      compare && *compare >= 0 && *compare <= 8)
    call.stencil.compare = static_cast<platform::StencilCompare>(*compare);
  // Keeps the low eight bits, so 257 becomes 1.
  if (const auto reference = IntProperty(material, "_StencilRef"))
    call.stencil.reference = *reference & 0xff;
  if (const auto write = IntProperty(material, "_StencilWrite")) call.stencil.write = *write != 0;
  // The range check also keeps the index into the three-entry table in bounds.
  if (const auto cull = IntProperty(material, "_CullMode"); cull && *cull >= 0 && *cull <= 2) {
    static constexpr platform::FaceCulling kModes[] = {
        platform::FaceCulling::None, platform::FaceCulling::Front, platform::FaceCulling::Back};
    call.culling = kModes[*cull];
  }
  if (const auto depthWrite = IntProperty(material, "_ZWrite")) call.depthWrite = *depthWrite != 0;
  if (const auto colorMask = IntProperty(material, "_ColorMask")) call.colorWrite = *colorMask != 0;
}

}  // namespace engine
