#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "content_store/bundles/bundle_format.h"
#include "content_store/bundles/bundle_object.h"
#include "engine/assets/asset_source.h"
#include "platform/codec/image_codec.h"
#include "platform/media/audio_decoder.h"
#include "platform/media/video_decoder.h"
#include "platform/result.h"

namespace engine {
class Engine;
}

namespace bundles {

struct ObjectDecodingContext {
  engine::Engine& engine;  // templates are built in it
  // Decodes pictures; none: picture objects fail to load.
  const platform::ImageCodec* imageCodec;
  // Decodes sound; none: only WAVE sound objects load.
  const platform::AudioDecoder* audioDecoder;
  // Where the bundle's video and font objects are written out for players and font services
  // that open files (created when missing); empty: they are not written out (checking a
  // bundle), and their assets have no path.
  std::filesystem::path objectFolder;
  // Names the bundle in error texts.
  std::string bundleName;
  // Decodes every frame of each video object, which fails when one does not decode (checking a
  // bundle); none: videos are taken as they are, and a player reports what does not play.
  const platform::VideoDecoder* videoDecoder = nullptr;
};

// The other objects of the same bundle, for the objects that name them (a material's
// textures, a sprite's texture, the assets a template names).
struct BundleSiblings {
  std::function<platform::Result<std::shared_ptr<engine::Texture2D>>(std::string_view name)>
      texture;
  engine::AssetSource& assets;
};

// Makes the object of its kind from its bytes: templates through the scene-file reader (so
// every component type must be registered, and the assets they name are taken from the
// shipped assets folder or from the siblings), textures decoded, videos and fonts written out,
// sound decoded, meshes, materials and sprites read, text as it is, the manifest parsed. Fails
// with the reason, naming the object and the bundle.
platform::Result<BundleObject> DecodeObject(const BundleContents& contents,
                                            const BundleContents::Object& object,
                                            const ObjectDecodingContext& context,
                                            const BundleSiblings& siblings);

}  // namespace bundles
