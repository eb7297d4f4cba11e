#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "content_store/records/data_set.h"
#include "platform/json/json_field.h"

namespace Orvanta::SceneManagement {

// A dataset description, fetched as "Datasets/" + name + ".json".
struct DataSetInfo {
  // The AR scene names the dataset's root object after it in lower case.
  std::string datasetName;
  // Title of the module; also the file name of the module image on the device.
  std::string title;
  // Path of the module image under the server root.
  std::string imagePath;
  // Carried and stored only.
  float focusPoint = 0;
  std::string description;
  std::string websiteUrl;
  DataSet dataset;
  // Carried and stored only.
  int metaType = 0;
  std::string meta;

  static constexpr std::string_view kTypeName = "DataSetInfo";
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("datasetName", &DataSetInfo::datasetName),
                      platform::JsonField("title", &DataSetInfo::title),
                      platform::JsonField("imagePath", &DataSetInfo::imagePath),
                      platform::JsonField("focusPoint", &DataSetInfo::focusPoint),
                      platform::JsonField("description", &DataSetInfo::description),
                      platform::JsonField("websiteUrl", &DataSetInfo::websiteUrl),
                      platform::JsonField("dataset", &DataSetInfo::dataset),
                      platform::JsonField("metaType", &DataSetInfo::metaType),
                      platform::JsonField("meta", &DataSetInfo::meta));
};

}  // namespace Orvanta::SceneManagement
