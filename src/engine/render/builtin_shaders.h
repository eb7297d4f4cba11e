#pragma once

#include <string_view>
#include <vector>

namespace engine {

// The shaders the renderer knows, by the names materials give (Material::shaderName), as
// GLSL ES 3.00 sources. Every shader reads the object-to-clip matrix `orv_ObjectToClip`; the
// material's properties reach the uniforms of the same names (`_Color`, `_MainTex`, ...).
struct BuiltinShader {
  std::string_view name;
  std::string_view vertex;
  std::string_view fragment;
  // Drawn blended in the transparent pass whatever the material's render queue.
  bool transparent = false;
  // Reads the lights (`orv_Light*` uniforms).
  bool lit = false;
};

const std::vector<BuiltinShader>& BuiltinShaders();

// Used for materials that name a shader the renderer does not have (logged once).
inline constexpr std::string_view kFallbackShader = "Unlit/Texture";
// Interface geometry (and camera backgrounds), glyphs, sprite renderers.
inline constexpr std::string_view kInterfaceShader = "UI/Default";
inline constexpr std::string_view kTextShader = "UI/Text";
inline constexpr std::string_view kSpriteShader = "Sprites/Default";
// Two equirectangular panoramas ("_MainTex", "_SecondTex") cross-faded by "_Blend", around the
// object's origin (a sphere seen from inside).
inline constexpr std::string_view kPanoramaShader = "Portal/Panorama";
// A picture made transparent near "_KeyColor" ("_Threshold", "_Softness": distances in the
// chroma plane, where the key's saturated colours lie about 0.3 to 0.5 from grey).
inline constexpr std::string_view kChromaKeyShader = "ChromaKey/Overlay";

// Lights the lit shader takes at once; further lights are left out (the brightest stay).
inline constexpr int kMaxLights = 4;

}  // namespace engine
