#pragma once

#include "engine/render/material.h"
#include "platform/graphics/graphics_types.h"

namespace engine {

// Draw state a material may set by name, over what the renderer would otherwise use:
//   "_StencilComp" (int, a platform::StencilCompare number: 1 never, 3 equal, 6 not equal,
//                  8 always, ...), "_StencilRef" (int, 0..255), "_StencilWrite" (int, nonzero
//                  stores the reference where the draw passes);
//   "_CullMode"    (int: 0 both faces drawn, 1 front faces culled, 2 back faces culled);
//   "_ZWrite"      (int: 0 leaves the depth buffer alone);
//   "_ColorMask"   (int: 0 leaves the colour alone, a draw that only marks the stencil).
// Out-of-range numbers keep the default.
void ApplyMaterialRenderState(const Material& material, platform::DrawCall& call);

}  // namespace engine
