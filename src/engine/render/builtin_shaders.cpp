#include "engine/render/builtin_shaders.h"

namespace engine {
namespace {

// GLSL ES requires the version directive on the first line, so the raw string opens with it
// directly. _MainTex_ST scales the UV by xy, then shifts it by zw: with (2, 2, 0.5, 0), the UV
// (0.25, 0.5) becomes (1, 1). The normal leaves here without unit length; the lit fragment stage
// normalizes it per fragment.
constexpr std::string_view kStandardVertex = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 orv_ObjectToClip;
uniform mat4 orv_ObjectToWorld;
uniform mat4 orv_WorldToObject;
uniform vec4 _MainTex_ST;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_worldPosition;
out vec3 v_worldNormal;
void main() {
  v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
  v_color = a_color;
  v_worldPosition = (orv_ObjectToWorld * vec4(a_position, 1.0)).xyz;
  // The inverse transpose keeps normals upright under non-uniform scale.
  v_worldNormal = (vec4(a_normal, 0.0) * orv_WorldToObject).xyz;
  gl_Position = orv_ObjectToClip * vec4(a_position, 1.0);
}
)";

// Uses only v_color; a vertex stage may write outputs that the fragment stage does not declare.
constexpr std::string_view kUnlitColorFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = _Color * v_color; }
)";

// Alpha is multiplied like the colours, and blending is decided by the table entry's flag, so
// opaque and transparent shaders can share this source.
constexpr std::string_view kUnlitTextureFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * _Color * v_color; }
)";

// Lambert diffuse from up to four lights plus ambient. orv_LightPosition.w is 0 for a directional
// light (xyz: the direction the light travels); orv_LightParams: range, cosine of the spot's half
// angle (-2 for no cone).
constexpr std::string_view kStandardFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_worldPosition;
in vec3 v_worldNormal;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 orv_Ambient;
uniform int orv_LightCount;
uniform vec4 orv_LightPosition[4];
uniform vec4 orv_LightColor[4];
uniform vec4 orv_LightParams[4];
uniform vec4 orv_LightSpotDirection[4];
out vec4 fragColor;
void main() {
  vec4 albedo = texture(_MainTex, v_uv) * _Color * v_color;
  vec3 normal = normalize(v_worldNormal);
  vec3 light = orv_Ambient.rgb;
  for (int i = 0; i < orv_LightCount; ++i) {
    vec3 toLight;
    float attenuation = 1.0;
    if (orv_LightPosition[i].w == 0.0) {
      toLight = -normalize(orv_LightPosition[i].xyz);
    } else {
      vec3 offset = orv_LightPosition[i].xyz - v_worldPosition;
      float distance = length(offset);
      toLight = offset / max(distance, 1e-4);
      attenuation = clamp(1.0 - distance / orv_LightParams[i].x, 0.0, 1.0);
      if (orv_LightParams[i].y > -1.5 &&
          dot(-toLight, normalize(orv_LightSpotDirection[i].xyz)) < orv_LightParams[i].y)
        attenuation = 0.0;
    }
    light += orv_LightColor[i].rgb * max(dot(normal, toLight), 0.0) * attenuation;
  }
  fragColor = vec4(albedo.rgb * light, albedo.a);
}
)";

// Reads no _MainTex_ST, so a material's tiling and offset do not affect interface and text
// geometry; their UVs arrive as the mesh gives them.
constexpr std::string_view kColorVertex = R"(#version 300 es
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 orv_ObjectToClip;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = orv_ObjectToClip * vec4(a_position, 1.0);
}
)";

// The tint comes from the vertices alone; there is no _Color uniform for a material to set.
constexpr std::string_view kVertexColorTextureFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color; }
)";

// Glyph atlases carry coverage in alpha; the vertex colour gives the ink.
constexpr std::string_view kTextFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = vec4(v_color.rgb, v_color.a * texture(_MainTex, v_uv).a); }
)";

// A panorama around the object's origin: each fragment looks up its direction from the origin
// in two equirectangular pictures (longitude across, latitude up) and mixes them by _Blend, so
// a sphere (or any closed mesh) seen from inside shows the surroundings.
constexpr std::string_view kPanoramaVertex = R"(#version 300 es
in vec3 a_position;
uniform mat4 orv_ObjectToClip;
out vec3 v_direction;
void main() {
  v_direction = a_position;
  gl_Position = orv_ObjectToClip * vec4(a_position, 1.0);
}
)";

constexpr std::string_view kPanoramaFragment = R"(#version 300 es
precision highp float;
in vec3 v_direction;
uniform sampler2D _MainTex;
uniform sampler2D _SecondTex;
uniform float _Blend;
uniform vec4 _Color;
out vec4 fragColor;
const float kPi = 3.14159265;
void main() {
  vec3 d = normalize(v_direction);
  vec2 uv = vec2(atan(d.x, d.z) / (2.0 * kPi) + 0.5, asin(clamp(d.y, -1.0, 1.0)) / kPi + 0.5);
  // At full detail: along the longitude's wrap the derivatives would pick a coarse level.
  vec4 first = textureGrad(_MainTex, uv, vec2(0.0), vec2(0.0));
  vec4 second = textureGrad(_SecondTex, uv, vec2(0.0), vec2(0.0));
  fragColor = mix(first, second, clamp(_Blend, 0.0, 1.0)) * _Color;
}
)";

// The picture, transparent where its colour is near _KeyColor: the distance of the two in the
// chroma plane (Cb, Cr, brightness left out so shading on the key area still keys) below
// _Threshold is fully transparent, above _Threshold + _Softness fully opaque, smooth between.
constexpr std::string_view kChromaKeyFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _KeyColor;
uniform float _Threshold;
uniform float _Softness;
out vec4 fragColor;
vec2 Chroma(vec3 c) {
  return vec2(-0.168736 * c.r - 0.331264 * c.g + 0.5 * c.b,
              0.5 * c.r - 0.418688 * c.g - 0.081312 * c.b);
}
void main() {
  vec4 picture = texture(_MainTex, v_uv);
  float distanceToKey = distance(Chroma(picture.rgb), Chroma(_KeyColor.rgb));
  float alpha = smoothstep(_Threshold, _Threshold + max(_Softness, 1e-4), distanceToKey);
  fragColor = vec4(picture.rgb, picture.a * alpha * v_color.a);
}
)";

}  // namespace

const std::vector<BuiltinShader>& BuiltinShaders() {
  static const std::vector<BuiltinShader> shaders{
      {"Unlit/Color", kStandardVertex, kUnlitColorFragment},
      {"Unlit/Texture", kStandardVertex, kUnlitTextureFragment},
      {"Unlit/Transparent", kStandardVertex, kUnlitTextureFragment, true},
      {"Standard", kStandardVertex, kStandardFragment, false, true},
      {kSpriteShader, kStandardVertex, kUnlitTextureFragment, true},
      {kInterfaceShader, kColorVertex, kVertexColorTextureFragment, true},
      {kTextShader, kColorVertex, kTextFragment, true},
      {kPanoramaShader, kPanoramaVertex, kPanoramaFragment},
      {kChromaKeyShader, kColorVertex, kChromaKeyFragment, true},
  };
  return shaders;
}

}  // namespace engine
