/*
 * Turns the bytes of one bundle object into the object its kind calls for. DecodeObject picks the
 * way by kind and passes on a view of the bytes in the bundle file; the results all end up in the
 * same variant, with From wrapping the engine's typed ones. Objects that name others reach them
 * through the siblings, which may start another decoding before this one ends. Apart from a
 * template's, a maker's error is a bare reason to which DecodeObject adds the object and bundle
 * names.
 */
#include "content_store/bundles/object_decoding.h"

#include <variant>

#include "content_store/bundles/file_name_encoding.h"
#include "content_store/bundles/sprite_data.h"
#include "engine/assets/asset_decoding.h"
#include "engine/assets/material_file.h"
#include "engine/assets/mesh_file.h"
#include "engine/assets/model_file.h"
#include "engine/scene_file/scene_file_reader.h"
#include "platform/storage/file_system.h"

namespace bundles {
namespace {

using ObjectResult = platform::Result<BundleObject>;

// A view, not a copy: it is valid only as long as the bundle's bytes are, has no closing zero byte
// and is not checked to be UTF-8.
std::string_view AsText(std::span<const std::uint8_t> data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// T has to be one of the variant's pointer types. The pointer is moved into that alternative, and
// an error passes through word for word.
template <class T>
ObjectResult From(platform::Result<std::shared_ptr<T>> made) {
  if (!made) return ObjectResult::Failure(made.Error());
  return ObjectResult::Success(std::move(made).Value());
}

ObjectResult MakeTemplate(std::span<const std::uint8_t> data, const std::string& source,
                          const ObjectDecodingContext& context, engine::AssetSource& assets) {
  // Fields that name an object of the bundle are looked up in assets, so this call can load other
  // objects before it returns.
  auto made = engine::LoadTemplateFromJson(context.engine, AsText(data), source, &assets);
  if (!made) return ObjectResult::Failure(made.Error());
  return ObjectResult::Success(std::shared_ptr<engine::ObjectTemplate>(std::move(made).Value()));
}

// The object as a file under the object folder, or no path without one. A file already there
// with the object's size is this build's (the folder is named after the bundle's digest), so it
// is not written again.
platform::Result<std::filesystem::path> WriteOut(std::span<const std::uint8_t> data,
                                                 const std::string& name,
                                                 const ObjectDecodingContext& context) {
  using R = platform::Result<std::filesystem::path>;
  // An empty path counts as success here: callers go on and make the asset without a file.
  if (context.objectFolder.empty()) return R::Success({});
  // The name is encoded so that one with a slash, such as "intro/a.mp4", stays a single file
  // directly in the folder.
  const std::filesystem::path path = context.objectFolder / EncodeFileName(name);
  // With equal sizes neither the folder nor the file is touched. For a 5000-byte font, a file of
  // 3000 bytes found there is written anew, while one of 5000 bytes is taken by its size alone.
  if (platform::FileSize(path) != data.size() &&
      (!platform::CreateFolder(context.objectFolder) || !platform::WriteFileBytes(path, data)))
    return R::Failure("the object could not be written to " + path.string());
  return R::Success(path);
}

// Why the video does not play through; empty when every frame decodes.
std::string VideoRefusal(std::span<const std::uint8_t> data, const std::string& name,
                         const platform::VideoDecoder& decoder) {
  // The input shares ownership of its bytes, while data is only a view into the bundle, so the
  // video is copied for the check.
  const platform::MediaInput input{
      .location = name,
      .bytes = std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end())};
  auto stream = decoder.Open(input, {.audio = false, .sequential = true});
  if (!stream) return stream.Error();
  if (!stream.Value()->info().hasVideo) return "the video " + name + " has no video track";
  // Reads to the end of the stream, since a video can open well and still fail at a later frame.
  // Items that are not frames are passed over, and pictures stays true from the first frame on:
  // two frames and then the end give an empty text, the end straight away gives "has no picture".
  for (bool pictures = false;;) {
    auto item = stream.Value()->Read();
    if (!item) return "the video " + name + " does not decode: " + item.Error();
    if (std::holds_alternative<platform::EndOfMedia>(item.Value()))
      return pictures ? std::string() : "the video " + name + " has no picture";
    pictures =
        pictures || std::holds_alternative<std::unique_ptr<platform::VideoFrame>>(item.Value());
  }
}

ObjectResult MakeVideo(std::span<const std::uint8_t> data, const std::string& name,
                       const ObjectDecodingContext& context) {
  // Checked before WriteOut, so a refused video leaves no file in the object folder.
  if (context.videoDecoder)
    if (std::string refused = VideoRefusal(data, name, *context.videoDecoder); !refused.empty())
      return ObjectResult::Failure(std::move(refused));
  auto path = WriteOut(data, name, context);
  if (!path) return ObjectResult::Failure(path.Error());
  return From(engine::MakeVideoClip(name, data, std::move(path).Value()));
}

ObjectResult MakeFontObject(std::span<const std::uint8_t> data, const std::string& name,
                            const ObjectDecodingContext& context) {
  // Made first and written out after, so bytes the engine refuses as a font do not reach the
  // folder. The path is filled in below and stays empty without an object folder.
  auto font = engine::MakeFont(name, data, {});
  if (!font) return ObjectResult::Failure(font.Error());
  auto path = WriteOut(data, name, context);
  if (!path) return ObjectResult::Failure(path.Error());
  font.Value()->path = std::move(path).Value();
  return ObjectResult::Success(std::move(font).Value());
}

ObjectResult MakeMaterial(std::span<const std::uint8_t> data, const std::string& name,
                          const BundleSiblings& siblings) {
  return From(engine::ReadMaterialFile(name, AsText(data), [&](std::string_view texture) {
    // The sibling gives a Texture2D while the callback returns the base class Texture, so the
    // result is unpacked and built again. Only the pointer is converted; the texture itself stays
    // shared.
    auto loaded = siblings.texture(texture);
    using R = platform::Result<std::shared_ptr<engine::Texture>>;
    return loaded ? R::Success(std::move(loaded).Value()) : R::Failure(loaded.Error());
  }));
}

ObjectResult MakeSpriteObject(std::span<const std::uint8_t> data, const std::string& name,
                              const BundleSiblings& siblings) {
  auto sprite = ReadSpriteData(AsText(data));
  // A faulty text ends here, before its texture is loaded.
  if (!sprite) return ObjectResult::Failure(sprite.Error());
  return From(MakeSprite(name, sprite.Value(), siblings.texture));
}

// The whole model's meshes and materials are objects of the same bundle.
ObjectResult MakeModelObject(std::span<const std::uint8_t> data, const std::string& name,
                             const BundleSiblings& siblings) {
  // T appears only in the result, so callers must spell it out, and it must match kind: the cast
  // below is unchecked and relies on LoadAsset having refused an object of another class.
  auto sibling = [&]<class T>(std::string_view object, engine::AssetKind kind) {
    using R = platform::Result<std::shared_ptr<T>>;
    auto loaded = siblings.assets.LoadAsset(object, kind);
    // Names the inner object, since DecodeObject adds only the model's name: for a missing mesh
    // "wheel" the text becomes "wheel": no such object.
    if (!loaded) return R::Failure("\"" + std::string(object) + "\": " + loaded.Error());
    return R::Success(std::static_pointer_cast<T>(loaded.Value()));
  };
  return From(engine::ReadModelFile(name, AsText(data),
                                    {.mesh =
                                         [&](std::string_view mesh) {
                                           return sibling.template operator()<engine::Mesh>(
                                               mesh, engine::AssetKind::Mesh);
                                         },
                                     .material =
                                         [&](std::string_view material) {
                                           return sibling.template operator()<engine::Material>(
                                               material, engine::AssetKind::Material);
                                         }}));
}

}  // namespace

ObjectResult DecodeObject(const BundleContents& contents, const BundleContents::Object& object,
                          const ObjectDecodingContext& context, const BundleSiblings& siblings) {
  const std::span<const std::uint8_t> data = contents.DataOf(object);
  // Stays in place when the kind matches no case, so such an object fails with this reason.
  ObjectResult made = ObjectResult::Failure("unknown object kind");
  switch (object.kind) {
    case BundleObjectKind::Template:
      // The source text joins both names: object "menu" of bundle "ui" is read as "ui/menu".
      made = MakeTemplate(data, context.bundleName + "/" + object.name, context, siblings.assets);
      break;
    case BundleObjectKind::Texture:
      made = From(engine::DecodePicture(object.name, data, context.imageCodec));
      break;
    case BundleObjectKind::Video:
      made = MakeVideo(data, object.name, context);
      break;
    case BundleObjectKind::Audio:
      made = From(engine::DecodeAudioClip(object.name, data, context.audioDecoder));
      break;
    case BundleObjectKind::Text:
      // The text is copied, so the asset does not need the bundle's bytes afterwards.
      made = ObjectResult::Success(
          std::make_shared<TextAsset>(TextAsset{object.name, std::string(AsText(data))}));
      break;
    case BundleObjectKind::Manifest: {
      auto manifest = AssetBundleManifest::FromJson(AsText(data));
      if (!manifest) return ObjectResult::Failure(manifest.Error());
      made =
          ObjectResult::Success(std::make_shared<AssetBundleManifest>(std::move(manifest).Value()));
      break;
    }
    case BundleObjectKind::Mesh:
      made = From(engine::DecodeMesh(object.name, data));
      break;
    case BundleObjectKind::Material:
      made = MakeMaterial(data, object.name, siblings);
      break;
    case BundleObjectKind::Sprite:
      made = MakeSpriteObject(data, object.name, siblings);
      break;
    case BundleObjectKind::Font:
      made = MakeFontObject(data, object.name, context);
      break;
    case BundleObjectKind::Model:
      made = MakeModelObject(data, object.name, siblings);
      break;
  }
  // A template's errors name it already, one line each.
  if (!made && object.kind != BundleObjectKind::Template)
    return ObjectResult::Failure("object \"" + object.name + "\" of bundle " + context.bundleName +
                                 ": " + made.Error());
  return made;
}

}  // namespace bundles
