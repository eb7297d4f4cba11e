#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "platform/result.h"

// Materials as JSON, the same in the shipped assets folder (".material" files) and in bundles:
//   {"shader": "Standard", "renderQueue": 2000,
//    "properties": {"_Color": [1, 0.5, 0, 1], "_Glossiness": 0.3, "_MainTex": {"texture": "wood"}}}
// Numbers are float properties, lists of three or four numbers colours, {"texture": NAME}
// textures named in the same place as the material (a path in the assets folder, an object of
// the bundle). Only "shader" is required. A material is small: files past kMaxMaterialBytes or
// with more than kMaxMaterialProperties properties are refused before they cost the frame loop.
namespace engine {

inline constexpr std::size_t kMaxMaterialBytes = 256 * 1024;
inline constexpr std::size_t kMaxMaterialProperties = 256;

using MaterialTextureLoader =
    std::function<platform::Result<std::shared_ptr<Texture>>(std::string_view name)>;

platform::Result<std::shared_ptr<Material>> ReadMaterialFile(
    std::string name, std::string_view json, const MaterialTextureLoader& loadTexture);
// Written with members in a fixed order, so the same material always gives the same bytes.
std::string WriteMaterialFile(const std::string& shader, int renderQueue, const Color& color,
                              const std::string& mainTextureName);

}  // namespace engine
