#pragma once

#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/json/json_field.h"

namespace Orvanta::SceneManagement {

// One picture of a target.
struct ImageTargetInfo {
  // Path of the image under the server root, and also under the persistent storage folder.
  std::string path;
  // Names the parts of a multi-image target.
  std::string name;
  // Physical size of the picture for the tracker.
  float size = 0;
  // Local pose of the picture in its target (multi-image targets): x, y, z; quaternion x, y, z,
  // w; scale x, y, z. A document without them leaves all zeros.
  std::array<float, 3> position{};
  std::array<float, 4> rotation{};
  std::array<float, 3> scale{};
  // Carried and stored only.
  std::string uid;
  int metaType = 0;
  std::string meta;

  static constexpr std::string_view kTypeName = "ImageTargetInfo";
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("path", &ImageTargetInfo::path),
                      platform::JsonField("name", &ImageTargetInfo::name),
                      platform::JsonField("size", &ImageTargetInfo::size),
                      platform::JsonField("position", &ImageTargetInfo::position),
                      platform::JsonField("rotation", &ImageTargetInfo::rotation),
                      platform::JsonField("scale", &ImageTargetInfo::scale),
                      platform::JsonField("uid", &ImageTargetInfo::uid),
                      platform::JsonField("metaType", &ImageTargetInfo::metaType),
                      platform::JsonField("meta", &ImageTargetInfo::meta));
};

}  // namespace Orvanta::SceneManagement
