/*
 * Keeps device copies of textures, render targets, meshes, sprite quads and shaders, keyed by
 * asset address or, for shaders, by name. A lookup finds or creates the entry, uploads again where
 * the asset's change counter differs from the one stored at the last upload, and returns the
 * handle. Entries hold their asset weakly, so the cache keeps no asset alive; CollectUnused later
 * frees copies whose owner has expired. Textures and render targets share one table, meshes and
 * sprite quads another. The destructor hands handles back through the device reference, so the
 * device must outlive this object.
 */
#include "engine/render/gpu_resources.h"

#include <algorithm>

#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "platform/log.h"

namespace engine {
namespace {

// Views the pixels in place without copying, so the span is valid only while the vector lives
// unchanged. Two pixels give 8 bytes, which holds only as long as a Color32 is four bytes.
std::span<const std::uint8_t> Bytes(const std::vector<Color32>& pixels) {
  static_assert(sizeof(Color32) == 4);
  return {reinterpret_cast<const std::uint8_t*>(pixels.data()), pixels.size() * 4};
}

// Normals, texture coordinates and colours are optional: an empty array leaves the vertex's
// default. An array that isn't empty is indexed by vertex number, so it needs an element for each
// position.
platform::MeshData DeviceMesh(const Mesh& mesh) {
  platform::MeshData data;
  data.vertices.resize(mesh.vertices().size());
  for (std::size_t i = 0; i < data.vertices.size(); ++i) {
    platform::Vertex& v = data.vertices[i];
    const Vector3& p = mesh.vertices()[i];
    v.position = {p.x, p.y, p.z};
    if (!mesh.normals().empty())
      v.normal = {mesh.normals()[i].x, mesh.normals()[i].y, mesh.normals()[i].z};
    if (!mesh.uv().empty()) v.uv = {mesh.uv()[i].x, mesh.uv()[i].y};
    if (!mesh.colors().empty()) {
      const Color& c = mesh.colors()[i];
      v.color = {c.r, c.g, c.b, c.a};
    }
  }
  data.indices.assign(mesh.triangles().begin(), mesh.triangles().end());
  return data;
}

// Divides the sprite's pixel rect by the texture's size: x from 32 to 64 in a texture 128 wide
// gives u from 0.25 to 0.5. The sprite's texture is read without a null check.
platform::MeshData SpriteQuad(const Sprite& sprite) {
  const Bounds bounds = sprite.bounds();
  const Vector3 low = bounds.min();
  const Vector3 high = bounds.max();
  const float textureWidth = static_cast<float>(sprite.texture()->width());
  const float textureHeight = static_cast<float>(sprite.texture()->height());
  const Rect& r = sprite.rect();
  const float u0 = r.xMin() / textureWidth, u1 = r.xMax() / textureWidth;
  const float v0 = r.yMin() / textureHeight, v1 = r.yMax() / textureHeight;
  platform::MeshData data;
  // Facing the default camera (looking along +z): normal towards -z, clockwise from the front.
  auto corner = [&](float x, float y, float u, float v) {
    data.vertices.push_back({.position = {x, y, 0.f}, .normal = {0.f, 0.f, -1.f}, .uv = {u, v}});
  };
  corner(low.x, low.y, u0, v0);
  corner(low.x, high.y, u0, v1);
  corner(high.x, high.y, u1, v1);
  corner(high.x, low.y, u1, v0);
  // Both triangles share the diagonal from lower left to upper right and keep the clockwise order
  // of the corners above.
  data.indices = {0, 1, 2, 0, 2, 3};
  return data;
}

}  // namespace

GpuResources::GpuResources(platform::GraphicsDevice& device) : device_(device) {
  white_ = device_.CreateTexture();
  const std::uint8_t white[4] = {255, 255, 255, 255};
  device_.UploadTexture(white_, 1, 1, white);
}

GpuResources::~GpuResources() {
  for (auto& [key, entry] : textures_) Release(entry);
  for (auto& [key, entry] : meshes_) device_.DestroyMesh(entry.mesh);
  for (auto& [name, shader] : shaders_)
    if (shader.handle) device_.DestroyShader(shader.handle);
  device_.DestroyTexture(white_);
}

// A render target's texture handle came from the target and goes with it, so only one of the two
// is destroyed. Resetting the entry makes a second call do nothing.
void GpuResources::Release(TextureEntry& entry) {
  if (entry.target) {
    device_.DestroyRenderTarget(entry.target);
  } else if (entry.texture) {
    device_.DestroyTexture(entry.texture);
  }
  entry = {};
}

GpuResources::TextureEntry& GpuResources::EntryFor(const std::shared_ptr<const Texture>& texture,
                                                   bool asTarget) {
  TextureEntry& entry = textures_[texture.get()];
  // A freed texture's address may come back for a new one.
  if (entry.owner.lock() != texture) Release(entry);
  // A new or just released entry has a zero handle and falls through to creation. `asTarget`
  // matters only there, and must be true only for a RenderTexture because of the cast below.
  if (entry.texture) return entry;
  entry.owner = texture;
  if (asTarget) {
    const auto* renderTexture = static_cast<const RenderTexture*>(texture.get());
    entry.target =
        device_.CreateRenderTarget(texture->width(), texture->height(), renderTexture->depth() > 0);
    entry.texture = device_.RenderTargetTexture(entry.target);
  } else {
    entry.texture = device_.CreateTexture();
  }
  UploadPixels(entry, *texture);
  return entry;
}

void GpuResources::UploadPixels(TextureEntry& entry, const Texture& texture) {
  // Only entries created for render textures have a target, which is what makes the downcast
  // valid.
  const auto* picture =
      entry.target ? static_cast<const RenderTexture&>(texture).picture() : nullptr;
  if (picture)
    device_.DrawYuvPicture(entry.target, *picture);
  else
    device_.UploadTexture(entry.texture, texture.width(), texture.height(),
                          Bytes(texture.GetPixels32()));
  // Recorded after either path, so the callers' comparison skips the upload until the count
  // changes again.
  entry.uploadedCount = texture.updateCount();
}

platform::TextureHandle GpuResources::TextureFor(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return white_;
  // Goes by the object's real type, so a render texture that is sampled before a camera draws into
  // it still gets a target, and TargetFor later finds the same entry.
  const bool isTarget = dynamic_cast<const RenderTexture*>(texture.get()) != nullptr;
  TextureEntry& entry = EntryFor(texture, isTarget);
  if (entry.uploadedCount != texture->updateCount()) UploadPixels(entry, *texture);
  const bool repeat = texture->wrapMode == TextureWrapMode::Repeat;
  // The device is told only about changes. A new entry starts with `repeat` false, so this relies
  // on new device textures clamping.
  if (entry.repeat != repeat) {
    device_.SetTextureAddressing(entry.texture, repeat ? platform::TextureAddressing::Repeat
                                                       : platform::TextureAddressing::Clamp);
    entry.repeat = repeat;
  }
  return entry.texture;
}

// Unlike TextureFor, needs a texture that isn't null. Pixels written by code reach the target
// before the handle is returned, so they land beneath what the caller then draws.
platform::RenderTargetHandle GpuResources::TargetFor(
    const std::shared_ptr<RenderTexture>& texture) {
  TextureEntry& entry = EntryFor(texture, true);
  if (entry.uploadedCount != texture->updateCount()) UploadPixels(entry, *texture);
  return entry.target;
}

// Takes the texture's current count as already uploaded. Call it after the read-back has changed
// the count, or the next lookup uploads the pixels after all. A texture without an entry is
// ignored.
void GpuResources::NoteReadBack(const RenderTexture& texture) {
  auto found = textures_.find(&texture);
  if (found != textures_.end()) found->second.uploadedCount = texture.updateCount();
}

platform::MeshHandle GpuResources::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
  MeshEntry& entry = meshes_[mesh.get()];
  // True for a first use and for a new mesh at a freed one's address; in the second case the old
  // device mesh must go before its handle is overwritten.
  if (entry.owner.lock() != mesh) {
    if (entry.mesh) device_.DestroyMesh(entry.mesh);
    entry = {mesh, device_.CreateMesh(), 0};
    device_.UploadMesh(entry.mesh, DeviceMesh(*mesh), mesh->isDynamic());
    entry.uploadedCount = mesh->changeCount();
  } else if (entry.uploadedCount != mesh->changeCount()) {
    device_.UploadMesh(entry.mesh, DeviceMesh(*mesh), mesh->isDynamic());
    entry.uploadedCount = mesh->changeCount();
  }
  return entry.mesh;
}

// The quad is built once per sprite with no counter to compare, so it shows the sprite as it was
// on first use.
platform::MeshHandle GpuResources::MeshFor(const std::shared_ptr<const Sprite>& sprite) {
  MeshEntry& entry = meshes_[sprite.get()];
  if (entry.owner.lock() != sprite) {
    if (entry.mesh) device_.DestroyMesh(entry.mesh);
    entry = {sprite, device_.CreateMesh(), 0};
    device_.UploadMesh(entry.mesh, SpriteQuad(*sprite), false);
  }
  return entry.mesh;
}

GpuResources::Shader GpuResources::ShaderFor(std::string_view name) {
  if (auto found = shaders_.find(std::string(name)); found != shaders_.end()) return found->second;
  const auto& shaders = BuiltinShaders();
  auto known = std::find_if(shaders.begin(), shaders.end(),
                            [&](const BuiltinShader& s) { return s.name == name; });
  if (known == shaders.end()) {
    if (unknownShaders_.insert(std::string(name)).second)
      platform::Log::Warning("Renderer: no shader named '" + std::string(name) +
                             "'; drawing with '" + std::string(kFallbackShader) + "'");
    Shader fallback = ShaderFor(kFallbackShader);
    shaders_.emplace(std::string(name), fallback);
    return fallback;
  }
  const platform::ShaderBuild build =
      device_.CreateShader(known->name, known->vertex, known->fragment);
  if (!build.error.empty()) platform::Log::Error("Renderer: " + build.error);
  // `info` points into the built-in list, whose elements must therefore stay in place. A failed
  // build is stored too, so it is neither retried nor logged again.
  Shader shader{build.shader, &*known};
  shaders_.emplace(std::string(name), shader);
  return shader;
}

// Handles given out earlier for an expired asset are dead after this call. Erasing returns the
// next iterator, so the loops step forward themselves only when an entry is kept.
void GpuResources::CollectUnused() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      Release(it->second);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      device_.DestroyMesh(it->second.mesh);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
