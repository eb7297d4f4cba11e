#pragma once

#include <string_view>
#include <tuple>
#include <vector>

#include "content_store/records/target_info.h"
#include "platform/json/json_field.h"

namespace Orvanta::SceneManagement {

// The targets of a dataset, in order.
struct DataSet {
  std::vector<TargetInfo> targets;

  static constexpr std::string_view kTypeName = "DataSet";
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("targets", &DataSet::targets));
};

}  // namespace Orvanta::SceneManagement
