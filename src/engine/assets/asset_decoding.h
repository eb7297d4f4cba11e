#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/font.h"
#include "engine/assets/video_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "platform/codec/image_codec.h"
#include "platform/codec/vector_image_rasteriser.h"
#include "platform/media/audio_decoder.h"
#include "platform/model/model_importer.h"
#include "platform/result.h"

// Authoring files and bundle objects made into engine assets; the shipped assets folder and the
// bundles share these, so an asset looks the same wherever it came from. Failures say why
// without repeating the asset's name, which the caller adds.
namespace engine {

// A PNG or JPEG picture as an RGBA32 texture (rows from the bottom up, as textures keep them).
platform::Result<std::shared_ptr<Texture2D>> DecodePicture(std::string name,
                                                           std::span<const std::uint8_t> file,
                                                           const platform::ImageCodec* codec);
// An SVG picture drawn at `scale` times its own size, as an RGBA32 texture.
platform::Result<std::shared_ptr<Texture2D>> RasterisePicture(
    std::string name, std::span<const std::uint8_t> file, float scale,
    const platform::VectorImageRasteriser* rasteriser);
// The scale interface pictures are drawn at on this screen: the canvases' scale for a screen of
// 1080 x 1920 reference units matched halfway between width and height, in which vector
// pictures give their own size.
float InterfaceScale(int screenWidth, int screenHeight);
// The whole texture, pivot in the centre, 100 pixels a unit (100 times `scale` for a picture
// drawn at that scale, so that it keeps its size in the scene).
std::shared_ptr<Sprite> WholeSprite(const std::shared_ptr<Texture2D>& texture, float scale = 1.f);

// Through the decoder when there is one; without it only WAVE files load.
platform::Result<std::shared_ptr<AudioClip>> DecodeAudioClip(std::string name,
                                                             std::span<const std::uint8_t> file,
                                                             const platform::AudioDecoder* decoder);

platform::Result<std::shared_ptr<VideoClip>> MakeVideoClip(std::string name,
                                                           std::span<const std::uint8_t> file,
                                                           std::filesystem::path path);
// Refuses bytes that are no TrueType, OpenType or font collection file.
platform::Result<std::shared_ptr<Font>> MakeFont(std::string name,
                                                 std::span<const std::uint8_t> file,
                                                 std::filesystem::path path);

// Normals are recalculated when the model has none.
platform::Result<std::shared_ptr<Mesh>> MeshFromModel(std::string name,
                                                      const platform::ImportedMesh& mesh);
// Shader "Standard": "_Color" is the base colour, "_MainTex" the base colour texture (may be
// null); blended materials draw in the transparent queue.
std::shared_ptr<Material> MaterialFromModel(std::string name,
                                            const platform::ImportedMaterial& material,
                                            std::shared_ptr<Texture> texture);

inline constexpr int kTransparentQueue = 3000;
inline constexpr const char* kModelShader = "Standard";

}  // namespace engine
