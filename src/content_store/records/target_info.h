#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "content_store/records/image_target_info.h"
#include "platform/json/json_field.h"

namespace Orvanta::SceneManagement {

// One target of a dataset.
struct TargetInfo {
  // Names the target's scene object; its lower-case form is part of the content bundle key.
  std::string name;
  // One image makes a single-image target, several a multi-image target.
  std::vector<ImageTargetInfo> images;
  // Carried and stored only.
  std::string uid;
  int metaType = 0;
  std::string meta;
  // The content bundle loads without asking, whatever its size.
  bool autoLoadContent = false;

  static constexpr std::string_view kTypeName = "TargetInfo";
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("name", &TargetInfo::name),
                      platform::JsonField("images", &TargetInfo::images),
                      platform::JsonField("uid", &TargetInfo::uid),
                      platform::JsonField("metaType", &TargetInfo::metaType),
                      platform::JsonField("meta", &TargetInfo::meta),
                      platform::JsonField("autoLoadContent", &TargetInfo::autoLoadContent));
};

}  // namespace Orvanta::SceneManagement
