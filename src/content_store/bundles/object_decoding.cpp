#include "content_store/bundles/object_decoding.h"

#include "content_store/bundles/file_name_encoding.h"
#include "content_store/bundles/wav_reader.h"
#include "engine/scene_file/scene_file_reader.h"
#include "platform/storage/file_system.h"

namespace bundles {
namespace {

using ObjectResult = platform::Result<BundleObject>;

std::string_view AsText(std::span<const std::uint8_t> data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}

template <class T>
ObjectResult From(platform::Result<std::shared_ptr<T>> made) {
  if (!made) return ObjectResult::Failure(made.Error());
  return ObjectResult::Success(std::move(made).Value());
}

ObjectResult MakeTemplate(std::span<const std::uint8_t> data, const std::string& source,
                          const ObjectDecodingContext& context) {
  auto made = engine::LoadTemplateFromJson(context.engine, AsText(data), source);
  if (!made) return ObjectResult::Failure(made.Error());
  return ObjectResult::Success(std::shared_ptr<engine::ObjectTemplate>(std::move(made).Value()));
}

// Images are stored from the top row down, textures from the bottom row up.
ObjectResult MakeTexture(std::span<const std::uint8_t> data, const std::string& name,
                         const ObjectDecodingContext& context) {
  if (!context.imageCodec) return ObjectResult::Failure("no image codec to decode the picture '" + name + "'");
  auto image = context.imageCodec->Decode(data);
  if (!image) return ObjectResult::Failure(image.Error());
  const platform::Image& pixels = image.Value();
  auto texture = std::make_shared<engine::Texture2D>(pixels.width, pixels.height, engine::TextureFormat::RGBA32);
  texture->name = name;
  std::vector<engine::Color32> colors;
  colors.reserve(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = pixels.height - 1; y >= 0; --y) {
    const std::uint8_t* row = pixels.rgba.data() + static_cast<std::size_t>(y) * pixels.width * 4;
    for (int x = 0; x < pixels.width; ++x)
      colors.emplace_back(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
  }
  texture->SetPixels32(colors);
  texture->Apply();
  return ObjectResult::Success(std::move(texture));
}

// A file already there with the object's size is this build's (the folder is named after the
// bundle's digest), so it is not written again.
ObjectResult MakeVideoFile(std::span<const std::uint8_t> data, const std::string& name,
                           const ObjectDecodingContext& context) {
  const std::filesystem::path path = context.videoFolder / EncodeFileName(name);
  if (platform::FileSize(path) != data.size()) {
    if (!platform::CreateFolder(context.videoFolder) || !platform::WriteFileBytes(path, data))
      return ObjectResult::Failure("the video could not be written to " + path.string());
  }
  return ObjectResult::Success(std::make_shared<VideoFile>(VideoFile{name, path}));
}

}  // namespace

ObjectResult DecodeObject(const BundleContents& contents, const BundleContents::Object& object,
                          const ObjectDecodingContext& context) {
  const std::span<const std::uint8_t> data = contents.DataOf(object);
  ObjectResult made = ObjectResult::Failure("unknown object kind");
  switch (object.kind) {
    case BundleObjectKind::Template: made = MakeTemplate(data, context.bundleName + "/" + object.name, context); break;
    case BundleObjectKind::Texture: made = MakeTexture(data, object.name, context); break;
    case BundleObjectKind::Video: made = MakeVideoFile(data, object.name, context); break;
    case BundleObjectKind::Audio: made = From(ReadWav(object.name, data)); break;
    case BundleObjectKind::Text:
      made = ObjectResult::Success(std::make_shared<TextAsset>(TextAsset{object.name, std::string(AsText(data))}));
      break;
    case BundleObjectKind::Manifest: {
      auto manifest = AssetBundleManifest::FromJson(AsText(data));
      if (!manifest) return ObjectResult::Failure(manifest.Error());
      made = ObjectResult::Success(std::make_shared<AssetBundleManifest>(std::move(manifest).Value()));
      break;
    }
  }
  if (!made) return ObjectResult::Failure("object \"" + object.name + "\" of bundle " + context.bundleName + ": " + made.Error());
  return made;
}

}  // namespace bundles
