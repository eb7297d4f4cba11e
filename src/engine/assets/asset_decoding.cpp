/*
 * Turns file bytes and imported model data into shared engine assets. Bitmap and vector pictures
 * both leave their platform service as an RGBA image and meet in `TextureOf`, which flips the rows
 * into a texture. Sounds pass through the decoder or the WAVE reader, while videos and fonts keep
 * a copy of their bytes undecoded. Makers that can fail return the reason in place of a partly
 * made asset.
 */
#include "engine/assets/asset_decoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/wav_reader.h"

namespace engine {
namespace {

template <class T>
using Made = platform::Result<std::shared_ptr<T>>;

// The size is tested first, so `memcmp` never reads past the end of a file shorter than the
// signature.
bool StartsWith(std::span<const std::uint8_t> file, std::string_view signature) {
  return file.size() >= signature.size() &&
         std::memcmp(file.data(), signature.data(), signature.size()) == 0;
}

}  // namespace

namespace {

std::shared_ptr<Texture2D> TextureOf(std::string name, const platform::Image& pixels) {
  auto texture = std::make_shared<Texture2D>(pixels.width, pixels.height, TextureFormat::RGBA32);
  texture->name = std::move(name);
  std::vector<Color32> colors;
  colors.reserve(static_cast<std::size_t>(pixels.width) * pixels.height);
  // Images are stored from the top row down, textures from the bottom row up.
  for (int y = pixels.height - 1; y >= 0; --y) {
    // For a 2 x 2 picture the first pass has y = 1 and starts at byte 1 * 2 * 4 = 8, so the bottom
    // row becomes the texture's first.
    const std::uint8_t* row = pixels.rgba.data() + static_cast<std::size_t>(y) * pixels.width * 4;
    for (int x = 0; x < pixels.width; ++x)
      colors.emplace_back(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
  }
  texture->SetPixels32(colors);
  texture->Apply();
  return texture;
}

}  // namespace

Made<Texture2D> DecodePicture(std::string name, std::span<const std::uint8_t> file,
                              const platform::ImageCodec* codec) {
  if (!codec) return Made<Texture2D>::Failure("no image codec to decode the picture");
  auto image = codec->Decode(file);
  if (!image) return Made<Texture2D>::Failure(image.Error());
  return Made<Texture2D>::Success(TextureOf(std::move(name), image.Value()));
}

// The texture's pixel size already includes `scale`; a sprite made from it needs the same value in
// `WholeSprite` to keep its size.
Made<Texture2D> RasterisePicture(std::string name, std::span<const std::uint8_t> file, float scale,
                                 const platform::VectorImageRasteriser* rasteriser) {
  if (!rasteriser) return Made<Texture2D>::Failure("no rasteriser to draw the SVG picture");
  auto image = rasteriser->Rasterise(file, scale);
  if (!image) return Made<Texture2D>::Failure(image.Error());
  return Made<Texture2D>::Success(TextureOf(std::move(name), image.Value()));
}

// The root of the area ratio is the geometric mean of the width and height ratios: 2160 x 1920
// gives 1.41, 2160 x 3840 gives 2. Sizes below 1 count as 1, which keeps the scale above zero.
float InterfaceScale(int screenWidth, int screenHeight) {
  const double area = static_cast<double>(std::max(screenWidth, 1)) * std::max(screenHeight, 1);
  return static_cast<float>(std::sqrt(area / (1080.0 * 1920.0)));
}

// A picture 200 pixels wide at scale 1 spans 200 / 100 = 2 units; drawn at scale 2 it has 400
// pixels at 200 a unit, again 2.
std::shared_ptr<Sprite> WholeSprite(const std::shared_ptr<Texture2D>& texture, float scale) {
  auto sprite = Sprite::Create(
      texture,
      {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
      {0.5f, 0.5f}, 100.0f * scale);
  if (sprite) sprite->name = texture->name;
  return sprite;
}

Made<AudioClip> DecodeAudioClip(std::string name, std::span<const std::uint8_t> file,
                                const platform::AudioDecoder* decoder) {
  if (!decoder) {
    if (!StartsWith(file, "RIFF"))
      return Made<AudioClip>::Failure("no audio decoder for a sound file that is not WAVE");
    return ReadWav(std::move(name), file);
  }
  auto decoded = decoder->Decode(file);
  if (!decoded) return Made<AudioClip>::Failure(decoded.Error());
  const platform::DecodedAudio& audio = decoded.Value();
  // The channel count is tested before it divides. Seven samples on two channels are refused, and
  // the limit on frames makes the cast to int below lossless.
  if (audio.channels <= 0 || audio.sampleRate <= 0 || audio.samples.size() % audio.channels != 0 ||
      audio.samples.size() / audio.channels >
          static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return Made<AudioClip>::Failure("the decoder gave no whole frames");
  auto clip =
      AudioClip::Create(std::move(name), static_cast<int>(audio.samples.size() / audio.channels),
                        audio.channels, audio.sampleRate);
  if (!clip || !clip->SetData(audio.samples, 0))
    return Made<AudioClip>::Failure("the clip could not be made");
  return Made<AudioClip>::Success(std::move(clip));
}

Made<VideoClip> MakeVideoClip(std::string name, std::span<const std::uint8_t> file,
                              std::filesystem::path path) {
  if (file.empty()) return Made<VideoClip>::Failure("the video file is empty");
  auto clip = std::make_shared<VideoClip>();
  clip->name = std::move(name);
  // Copied because the span only borrows the caller's memory, which the clip may outlive.
  clip->bytes = std::make_shared<const std::vector<std::uint8_t>>(file.begin(), file.end());
  clip->originalPath = std::move(path);
  return Made<VideoClip>::Success(std::move(clip));
}

Made<Font> MakeFont(std::string name, std::span<const std::uint8_t> file,
                    std::filesystem::path path) {
  // The first signature starts with a zero byte, so its length is given: taken as a plain C string
  // it would be empty and match every file.
  if (!StartsWith(file, std::string_view("\0\1\0\0", 4)) && !StartsWith(file, "OTTO") &&
      !StartsWith(file, "true") && !StartsWith(file, "ttcf"))
    return Made<Font>::Failure("no TrueType or OpenType font");
  auto font = std::make_shared<Font>();
  font->name = std::move(name);
  font->bytes = std::make_shared<const std::vector<std::uint8_t>>(file.begin(), file.end());
  font->path = std::move(path);
  return Made<Font>::Success(std::move(font));
}

Made<Mesh> MeshFromModel(std::string name, const platform::ImportedMesh& source) {
  const std::size_t vertices = source.positions.size();
  if (vertices > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      source.indices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return Made<Mesh>::Failure("too many vertices");
  // Normals and texture coordinates may be absent, but otherwise need one entry per vertex;
  // indices come in threes, one triangle each.
  if ((!source.normals.empty() && source.normals.size() != vertices) ||
      (!source.uvs.empty() && source.uvs.size() != vertices) || source.indices.size() % 3 != 0)
    return Made<Mesh>::Failure("the attributes do not fit the vertex count");
  std::vector<Vector3> positions;
  positions.reserve(vertices);
  for (const auto& p : source.positions) positions.push_back({p[0], p[1], p[2]});
  std::vector<Vector3> normals;
  for (const auto& n : source.normals) normals.push_back({n[0], n[1], n[2]});
  std::vector<Vector2> uvs;
  for (const auto& uv : source.uvs) uvs.push_back({uv[0], uv[1]});
  std::vector<int> triangles;
  triangles.reserve(source.indices.size());
  for (std::uint32_t index : source.indices) {
    // With 4 vertices the highest valid index is 3. The vertex limit above also means that an
    // index passing this test fits an int.
    if (index >= vertices) return Made<Mesh>::Failure("an index names no vertex");
    triangles.push_back(static_cast<int>(index));
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  mesh->SetVertices(std::move(positions));
  mesh->SetNormals(std::move(normals));
  mesh->SetUVs(std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  // Comes after the triangles are set, since normals are worked out from positions and triangles
  // together.
  if (mesh->normals().empty()) mesh->RecalculateNormals();
  return Made<Mesh>::Success(std::move(mesh));
}

std::shared_ptr<Material> MaterialFromModel(std::string name,
                                            const platform::ImportedMaterial& source,
                                            std::shared_ptr<Texture> texture) {
  auto material = std::make_shared<Material>(kModelShader);
  material->name = std::move(name);
  const auto& c = source.baseColor;
  material->SetColor(Color{c[0], c[1], c[2], c[3]});
  material->SetMainTexture(std::move(texture));
  // Other materials keep the queue they were constructed with.
  if (source.transparent) material->renderQueue = kTransparentQueue;
  return material;
}

}  // namespace engine
