#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/builtin_shaders.h"
#include "platform/graphics/graphics_device.h"

namespace engine {

class Mesh;
class RenderTexture;
class Sprite;
class Texture;

// The device's copies of the engine's assets, made on first use and kept up to date: a texture
// is uploaded again whenever its updateCount changed since the last upload, a mesh whenever its
// changeCount did. A render texture lives on the device as a render target (cameras draw into
// it); its CPU pixels are uploaded only when code wrote them, a video picture shown on it is
// drawn into it. Copies of assets that no longer
// exist are freed by CollectUnused.
class GpuResources {
 public:
  explicit GpuResources(platform::GraphicsDevice& device);
  ~GpuResources();
  GpuResources(const GpuResources&) = delete;
  GpuResources& operator=(const GpuResources&) = delete;

  platform::GraphicsDevice& device() { return device_; }

  // Null draws as white.
  platform::TextureHandle TextureFor(const std::shared_ptr<const Texture>& texture);
  platform::TextureHandle white() const { return white_; }
  platform::RenderTargetHandle TargetFor(const std::shared_ptr<RenderTexture>& texture);
  // The read-back pixels written into a render texture are the device's own: not uploaded back.
  void NoteReadBack(const RenderTexture& texture);
  platform::MeshHandle MeshFor(const std::shared_ptr<const Mesh>& mesh);
  // A flat quad of the sprite's rect around its pivot, in world units.
  platform::MeshHandle MeshFor(const std::shared_ptr<const Sprite>& sprite);

  struct Shader {
    platform::ShaderHandle handle = 0;
    const BuiltinShader* info = nullptr;
  };
  // The shader of that name; unknown names (logged once each) get the fallback shader. A shader
  // that fails to build is logged with the driver's message and draws nothing.
  Shader ShaderFor(std::string_view name);

  void CollectUnused();

 private:
  struct TextureEntry {
    std::weak_ptr<const Texture> owner;
    platform::TextureHandle texture = 0;
    platform::RenderTargetHandle target = 0;
    unsigned uploadedCount = 0;
    bool repeat = false;
  };
  struct MeshEntry {
    std::weak_ptr<const void> owner;
    platform::MeshHandle mesh = 0;
    unsigned uploadedCount = 0;
  };

  TextureEntry& EntryFor(const std::shared_ptr<const Texture>& texture, bool asTarget);
  void UploadPixels(TextureEntry& entry, const Texture& texture);
  void Release(TextureEntry& entry);

  platform::GraphicsDevice& device_;
  platform::TextureHandle white_ = 0;
  std::unordered_map<const void*, TextureEntry> textures_;
  std::unordered_map<const void*, MeshEntry> meshes_;
  std::unordered_map<std::string, Shader> shaders_;
  std::unordered_set<std::string> unknownShaders_;
};

}  // namespace engine
