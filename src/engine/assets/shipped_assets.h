#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset_decoding.h"
#include "engine/assets/asset_source.h"
#include "engine/engine.h"
#include "platform/model/model_importer.h"

namespace engine {

// The shipped assets folder (services().streamingAssetsPath) as a source of scene-file assets.
// A file is made into the asset the field asks for by its extension: pictures (.png, .jpg,
// .jpeg) into textures or whole-picture sprites, SVG pictures (.svg) the same, drawn once at the
// screen's interface scale (their own size counts in reference units), glTF models (.gltf, .glb)
// into the meshes, materials and textures named by their part ("#mesh/0"), sound files (.wav, .mp3,
// .ogg) into audio clips, videos (.mp4, .webm, .mov) into video clips, fonts (.ttf, .otf) and
// material files (.material). Paths that lead out of the folder are refused. An asset loaded twice
// is the same object while something holds it; models stay read once imported.
class ShippedAssets : public EngineSystem, public AssetSource {
 public:
  explicit ShippedAssets(Engine& engine) : engine_(engine) {}

  std::string placeName() const override { return "the shipped assets folder"; }
  platform::Result<std::shared_ptr<Object>> LoadAsset(std::string_view name,
                                                      AssetKind kind) override;
  void OnFramePhase(FramePhase) override {}

 private:
  platform::Result<std::shared_ptr<Object>> Make(std::string_view name, AssetKind kind);
  platform::Result<std::shared_ptr<Object>> MakeModelPart(std::string_view file,
                                                          std::string_view part, AssetKind kind);
  // The file as one model: its hierarchy, animations, meshes and materials.
  platform::Result<std::shared_ptr<Object>> MakeWholeModel(std::string_view file);
  platform::Result<std::shared_ptr<const platform::ImportedModel>> Model(std::string_view file);
  platform::Result<std::filesystem::path> PathOf(std::string_view file) const;
  float VectorScale() const {
    return InterfaceScale(engine_.screen().width(), engine_.screen().height());
  }

  Engine& engine_;
  std::map<std::string, std::weak_ptr<Object>, std::less<>> loaded_;
  std::map<std::string, std::shared_ptr<const platform::ImportedModel>, std::less<>> models_;
};

}  // namespace engine
