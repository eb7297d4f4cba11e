#pragma once

#include <filesystem>

#include "content_store/bundles/bundle_format.h"
#include "content_store/bundles/bundle_object.h"
#include "platform/codec/image_codec.h"
#include "platform/result.h"

namespace engine {
class Engine;
}

namespace bundles {

struct ObjectDecodingContext {
  engine::Engine& engine;  // templates are built in it
  // Decodes pictures; none: picture objects fail to load.
  const platform::ImageCodec* imageCodec;
  // Where the bundle's video objects are written out (created when missing).
  std::filesystem::path videoFolder;
  // Names the bundle in error texts.
  std::string bundleName;
};

// Makes the object of its kind from its bytes: templates through the scene-file reader (so
// every component type must be registered), textures decoded, videos written out as files,
// audio read as WAVE, text as it is, the manifest parsed. Fails with the reason.
platform::Result<BundleObject> DecodeObject(const BundleContents& contents, const BundleContents::Object& object,
                                            const ObjectDecodingContext& context);

}  // namespace bundles
