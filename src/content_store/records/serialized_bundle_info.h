#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "platform/json/json_field.h"

namespace Orvanta::SceneManagement {

// Stored information about one content bundle (kept on the device only, never sent).
struct SerializedBundleInfo {
  // The bundle key: its name in the content manifest and its path under the server's bundle
  // folder, "content/" + dataset name + "/" + target name, both in lower case.
  std::string pathToBundle;
  // The content server root when the record was made.
  std::string pathToServer;
  // Kept for the stored form; nothing sets it.
  std::string pathToImage;
  // The manifest's version hash of the bundle as 32 hexadecimal digits.
  std::string assetBundleHash;
  // Bytes, from the server's "Content-Length" answer; 0 until asked.
  int fileSize = 0;

  static constexpr std::string_view kTypeName = "SerializedBundleInfo";
  static constexpr auto kJsonFields = std::make_tuple(
      platform::JsonField("pathToBundle", &SerializedBundleInfo::pathToBundle),
      platform::JsonField("pathToServer", &SerializedBundleInfo::pathToServer),
      platform::JsonField("pathToImage", &SerializedBundleInfo::pathToImage),
      platform::JsonField("assetBundleHash", &SerializedBundleInfo::assetBundleHash),
      platform::JsonField("fileSize", &SerializedBundleInfo::fileSize));
};

}  // namespace Orvanta::SceneManagement
