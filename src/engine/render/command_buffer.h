#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {

// Where in a camera's drawing a command buffer runs.
enum class CameraEvent {
  // After the camera's scene geometry, transparent objects and 3D texts included.
  AfterForwardAlpha,
};

// Extra drawing a camera does at one point of its frame (Camera::AddCommandBuffer): pictures
// copied over its whole viewport through a material. A copy is placed as the camera places its
// background (its `backgroundFit`), so a copy of the camera's picture lands on the picture.
class CommandBuffer {
 public:
  struct BlitCommand {
    // Null copies the camera's current background texture (the live picture, which may change
    // from frame to frame).
    std::shared_ptr<Texture> source;
    // Its shader draws the copy with the source as "_MainTex" and the material's other
    // properties.
    std::shared_ptr<Material> material;
  };

  std::string name;

  void Blit(std::shared_ptr<Texture> source, std::shared_ptr<Material> material) {
    commands_.push_back({std::move(source), std::move(material)});
  }
  void Clear() { commands_.clear(); }
  const std::vector<BlitCommand>& commands() const { return commands_; }

 private:
  std::vector<BlitCommand> commands_;
};

}  // namespace engine
