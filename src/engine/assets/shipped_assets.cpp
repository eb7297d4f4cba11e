/*
 * Makes engine objects from files in the streaming assets folder and shares them while they are in
 * use. LoadAsset looks in a cache of weak pointers first, and on a miss Make chooses a route by
 * built-in prefix, '#' part and file extension. Sprites, materials and whole models get their
 * pieces by calling LoadAsset again, so a piece is cached under its own name and shared with
 * whoever asks for it directly. Requests on model files go through Model, which holds on to the
 * imported data so that further parts need no second import.
 */
#include "engine/assets/shipped_assets.h"

#include "engine/assets/asset_decoding.h"
#include "engine/assets/asset_origin.h"
#include "engine/assets/builtin_meshes.h"
#include "engine/assets/files_beside.h"
#include "engine/assets/material_file.h"
#include "engine/assets/model_asset.h"
#include "engine/assets/model_parts.h"
#include "platform/ascii_case.h"
#include "platform/storage/file_system.h"
#include "platform/storage/path_containment.h"

namespace engine {
namespace {

using Loaded = platform::Result<std::shared_ptr<Object>>;

// Vector pictures are apart from other pictures because they are rasterised at a scale, though
// both serve as textures and sprites.
enum class FileType { Picture, VectorPicture, Model, Sound, Video, Font, Material, Unknown };

// Goes by the extension alone, in lower case, so "Wood.PNG" is a Picture. The contents are not
// looked at here; a wrongly named file is left to its decoder.
FileType TypeOf(std::string_view file) {
  const std::string extension =
      platform::AsciiLower(std::filesystem::path(file).extension().string());
  if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") return FileType::Picture;
  if (extension == ".svg") return FileType::VectorPicture;
  if (extension == ".gltf" || extension == ".glb") return FileType::Model;
  if (extension == ".wav" || extension == ".mp3" || extension == ".ogg") return FileType::Sound;
  if (extension == ".mp4" || extension == ".webm" || extension == ".mov") return FileType::Video;
  if (extension == ".ttf" || extension == ".otf") return FileType::Font;
  if (extension == ".material") return FileType::Material;
  return FileType::Unknown;
}

// Phrases with their article, made to start the sentence that Mismatch builds.
std::string_view TypeName(FileType type) {
  switch (type) {
    case FileType::Picture:
    case FileType::VectorPicture:
      return "a picture";
    case FileType::Model:
      return "a model";
    case FileType::Sound:
      return "a sound file";
    case FileType::Video:
      return "a video";
    case FileType::Font:
      return "a font";
    case FileType::Material:
      return "a material file";
    case FileType::Unknown:
      break;
  }
  return "a file of unknown type";
}

Loaded Mismatch(std::string_view what, AssetKind kind) {
  return Loaded::Failure(std::string(what) + " cannot be a " + std::string(AssetKindName(kind)));
}

// Rewraps a result for a concrete asset type as one for Object, passing the error text on
// unchanged.
template <class T>
Loaded Upcast(platform::Result<std::shared_ptr<T>> made) {
  if (!made) return Loaded::Failure(made.Error());
  return Loaded::Success(std::move(made).Value());
}

}  // namespace

// The kind is part of the key because one name can give different objects: "wood.png" is a texture
// for one caller and a sprite for another.
Loaded ShippedAssets::LoadAsset(std::string_view name, AssetKind kind) {
  std::string key = std::string(AssetKindName(kind)) + ":" + std::string(name);
  // An entry whose object has died fails to lock and falls through, so the asset is made afresh.
  if (auto it = loaded_.find(key); it != loaded_.end())
    if (auto held = it->second.lock()) return Loaded::Success(std::move(held));
  Loaded made = Make(name, kind);
  // Failures are not remembered, so the next request for the name tries again.
  if (!made) return made;
  // Assignment rather than insertion, since an expired entry may still sit under this key. The map
  // holds a weak pointer, so the cache alone does not keep the asset alive.
  loaded_[std::move(key)] = made.Value();
  NoteAssetOrigin(*made.Value(), {AssetOrigin::Place::Shipped, std::string(name)});
  return made;
}

// The order of the tests matters. Built-in names are no paths and leave first, models leave before
// parts are refused, and sprites leave before the file is read, as their texture's own load does
// that.
Loaded ShippedAssets::Make(std::string_view name, AssetKind kind) {
  if (name.starts_with(kBuiltinPrefix)) {
    if (kind != AssetKind::Mesh) return Mismatch("a built-in mesh", kind);
    auto mesh = BuiltinMesh(name.substr(kBuiltinPrefix.size()));
    return mesh ? Loaded::Success(std::move(mesh))
                : Loaded::Failure("no such built-in mesh (there is \"builtin:quad\")");
  }
  const auto [file, part] = SplitAtPart(name);
  const FileType type = TypeOf(file);
  // Any other request on a model file goes to MakeModelPart. That includes the kind Model together
  // with a part, which is refused there whichever part it names.
  if (type == FileType::Model && part.empty() && kind == AssetKind::Model)
    return MakeWholeModel(file);
  if (type == FileType::Model) return MakeModelPart(file, part, kind);
  if (!part.empty()) return Loaded::Failure("only models have parts ('#...')");
  if (type == FileType::Unknown) return Loaded::Failure("the file's extension names no asset type");
  if ((type == FileType::Picture || type == FileType::VectorPicture) && kind == AssetKind::Sprite) {
    // Going through LoadAsset lets the sprite share its texture with those who load the picture as
    // a texture. The cast below is unchecked and relies on picture files giving a Texture2D for
    // the kind Texture.
    auto texture = LoadAsset(name, AssetKind::Texture);
    if (!texture) return texture;
    auto sprite = WholeSprite(std::static_pointer_cast<Texture2D>(texture.Value()),
                              type == FileType::VectorPicture ? VectorScale() : 1.f);
    return sprite ? Loaded::Success(std::move(sprite))
                  : Loaded::Failure("the picture makes no sprite");
  }
  const auto path = PathOf(file);
  if (!path) return Loaded::Failure(path.Error());
  const auto bytes = platform::ReadFileBytes(path.Value());
  if (!bytes) return Loaded::Failure(bytes.Error());
  const platform::Services& services = engine_.services();
  const std::string assetName(name);
  // A case breaks out when the kind does not suit the file type, which leads to the Mismatch after
  // the switch. The file has been read by then, so a missing file is reported ahead of a wrong
  // kind.
  switch (type) {
    case FileType::Picture:
      if (kind != AssetKind::Texture) break;
      return Upcast(DecodePicture(assetName, bytes.Value(), services.imageCodec));
    case FileType::VectorPicture:
      if (kind != AssetKind::Texture) break;
      return Upcast(
          RasterisePicture(assetName, bytes.Value(), VectorScale(), services.vectorRasteriser));
    case FileType::Sound:
      if (kind != AssetKind::AudioClip) break;
      return Upcast(DecodeAudioClip(assetName, bytes.Value(), services.audioDecoder));
    case FileType::Video:
      if (kind != AssetKind::VideoClip) break;
      return Upcast(MakeVideoClip(assetName, bytes.Value(), path.Value()));
    case FileType::Font:
      if (kind != AssetKind::Font) break;
      return Upcast(MakeFont(assetName, bytes.Value(), path.Value()));
    case FileType::Material: {
      if (kind != AssetKind::Material) break;
      // A view into `bytes` without a copy, so it must not be used after `bytes` goes away at the
      // return.
      const std::string_view text(reinterpret_cast<const char*>(bytes.Value().data()),
                                  bytes.Value().size());
      // Texture names in a material go back through LoadAsset, so they count from the assets
      // folder and not from the material's own place. They may also name a model's picture, such
      // as "Models/duck.gltf#texture/0".
      return Upcast(ReadMaterialFile(assetName, text, [this](std::string_view texture) {
        auto loaded = LoadAsset(texture, AssetKind::Texture);
        using R = platform::Result<std::shared_ptr<Texture>>;
        return loaded ? R::Success(std::static_pointer_cast<Texture>(loaded.Value()))
                      : R::Failure(loaded.Error());
      }));
    }
    // Both were dealt with above; they are listed so that the switch covers all file types.
    case FileType::Model:
    case FileType::Unknown:
      break;
  }
  return Mismatch(TypeName(type), kind);
}

// Checks the part's text, then the model, then the index, and last whether the part suits the
// kind, so the error names the first of these that fails.
Loaded ShippedAssets::MakeModelPart(std::string_view file, std::string_view partName,
                                    AssetKind kind) {
  const auto part = ParseModelPart(partName);
  if (!part)
    return Loaded::Failure(
        "a model's asset is the whole model or is named by its part: '#mesh/0', '#material/0' "
        "or '#texture/0'");
  auto model = Model(file);
  if (!model) return Loaded::Failure(model.Error());
  const platform::ImportedModel& imported = *model.Value();
  // Spelled with ModelPartName, as in the material and whole-model code, so a picture reached by
  // these routes has one cache key and is decoded once while held.
  const std::string name = std::string(file) + "#" + ModelPartName(*part);
  const auto count = part->kind == ModelPart::Kind::Mesh       ? imported.meshes.size()
                     : part->kind == ModelPart::Kind::Material ? imported.materials.size()
                                                               : imported.images.size();
  // Counts are per list: in a model with two meshes and one picture, "mesh/1" passes and
  // "texture/1" fails with "(it has 1)".
  if (part->index >= count)
    return Loaded::Failure("the model has no " + std::string(partName) + " (it has " +
                           std::to_string(count) + ")");
  switch (part->kind) {
    case ModelPart::Kind::Mesh:
      if (kind != AssetKind::Mesh) return Mismatch("a model's mesh", kind);
      return Upcast(MeshFromModel(name, imported.meshes[part->index]));
    case ModelPart::Kind::Material: {
      if (kind != AssetKind::Material) return Mismatch("a model's material", kind);
      const platform::ImportedMaterial& material = imported.materials[part->index];
      std::shared_ptr<Texture> texture;
      // A negative index means no picture, and the material is made with a null texture. Index 2
      // in "duck.gltf" loads "duck.gltf#texture/2", where the count check above also catches an
      // index past the pictures.
      if (material.baseColorImage >= 0) {
        auto loaded =
            LoadAsset(std::string(file) + "#" +
                          ModelPartName({ModelPart::Kind::Texture,
                                         static_cast<std::size_t>(material.baseColorImage)}),
                      AssetKind::Texture);
        if (!loaded) return loaded;
        texture = std::static_pointer_cast<Texture>(loaded.Value());
      }
      return Loaded::Success(MaterialFromModel(name, material, std::move(texture)));
    }
    case ModelPart::Kind::Texture:
      if (kind == AssetKind::Sprite) {
        // Comes back into this method with the kind Texture and takes the decoding branch below.
        auto texture = LoadAsset(name, AssetKind::Texture);
        if (!texture) return texture;
        auto sprite = WholeSprite(std::static_pointer_cast<Texture2D>(texture.Value()));
        return sprite ? Loaded::Success(std::move(sprite))
                      : Loaded::Failure("the picture makes no sprite");
      }
      if (kind != AssetKind::Texture) return Mismatch("a model's picture", kind);
      return Upcast(
          DecodePicture(name, imported.images[part->index].bytes, engine_.services().imageCodec));
  }
  // The cases above all return, so this is reached only by a value outside the enum.
  return Loaded::Failure("unknown model part");
}

// Nodes and animations are copied, as the import is shared and const. Meshes and materials are
// loaded by part name instead, so they are the same objects that a direct request for the part
// gives while they are held.
Loaded ShippedAssets::MakeWholeModel(std::string_view file) {
  auto model = Model(file);
  if (!model) return Loaded::Failure(model.Error());
  const platform::ImportedModel& imported = *model.Value();
  auto whole = std::make_shared<ModelAsset>();
  whole->name = std::string(file);
  whole->nodes = imported.nodes;
  whole->animations = imported.animations;
  // Keeps the import's mesh order, because the copied nodes refer to meshes by index.
  for (std::size_t i = 0; i < imported.meshes.size(); ++i) {
    auto mesh = LoadAsset(std::string(file) + "#" + ModelPartName({ModelPart::Kind::Mesh, i}),
                          AssetKind::Mesh);
    if (!mesh) return mesh;
    whole->meshes.push_back(std::static_pointer_cast<Mesh>(mesh.Value()));
    std::shared_ptr<Material> material;
    // A negative index leaves the material null. Two meshes with material 1 both load
    // "#material/1" and get one object, since `whole` already holds the first.
    if (const int index = imported.meshes[i].material; index >= 0) {
      auto loaded =
          LoadAsset(std::string(file) + "#" +
                        ModelPartName({ModelPart::Kind::Material, static_cast<std::size_t>(index)}),
                    AssetKind::Material);
      if (!loaded) return loaded;
      material = std::static_pointer_cast<Material>(loaded.Value());
    }
    // Pushed even when null, to keep one material slot per mesh.
    whole->materials.push_back(std::move(material));
  }
  return Loaded::Success(std::move(whole));
}

// The map holds strong pointers and nothing here removes them, so an import lasts as long as this
// object. Entries are added after a successful import, so a failed one is tried again on the next
// request.
platform::Result<std::shared_ptr<const platform::ImportedModel>> ShippedAssets::Model(
    std::string_view file) {
  using R = platform::Result<std::shared_ptr<const platform::ImportedModel>>;
  if (auto it = models_.find(file); it != models_.end()) return R::Success(it->second);
  const platform::ModelImporter* importer = engine_.services().modelImporter;
  if (!importer) return R::Failure("no model importer to read the model");
  const auto path = PathOf(file);
  if (!path) return R::Failure(path.Error());
  const auto bytes = platform::ReadFileBytes(path.Value());
  if (!bytes) return R::Failure(bytes.Error());
  // The importer also gets access to the files beside the model, as a .gltf may keep its buffers
  // and pictures in separate files.
  auto imported =
      importer->Import(bytes.Value(), FilesBeside(engine_.services().streamingAssetsPath, file));
  if (!imported) return R::Failure(imported.Error());
  auto model = std::make_shared<const platform::ImportedModel>(std::move(imported).Value());
  models_.emplace(std::string(file), model);
  return R::Success(std::move(model));
}

// Turns a name into a path for reading. Names leading out of the folder are refused before
// FileExists is asked, so the answer does not tell whether such a file exists.
platform::Result<std::filesystem::path> ShippedAssets::PathOf(std::string_view file) const {
  using R = platform::Result<std::filesystem::path>;
  const auto path = platform::ResolveInside(engine_.services().streamingAssetsPath, file);
  if (!path) return R::Failure("the path leads out of the folder");
  if (!platform::FileExists(*path)) return R::Failure("no such file");
  return R::Success(*path);
}

}  // namespace engine
