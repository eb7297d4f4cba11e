#pragma once

#include <string>
#include <string_view>
#include <tuple>

#include "platform/json/json_field.h"

namespace Orvanta::SceneManagement {

// The news document named by InitFile::pathToNewsFile.
struct NewsFile {
  // A higher number replaces the held news.
  int version = 0;
  std::string title;
  // Path of the news image under the server root; empty means no image.
  std::string imagePath;
  // Carried and stored only; the panel sizes the image from its own width.
  float imageHeight = 0;
  std::string message;
  // Set on the device once the news was shown; a new version always arrives as not shown.
  bool shown = false;

  static constexpr std::string_view kTypeName = "NewsFile";
  static constexpr auto kJsonFields =
      std::make_tuple(platform::JsonField("version", &NewsFile::version),
                      platform::JsonField("title", &NewsFile::title),
                      platform::JsonField("imagePath", &NewsFile::imagePath),
                      platform::JsonField("imageHeight", &NewsFile::imageHeight),
                      platform::JsonField("message", &NewsFile::message),
                      platform::JsonField("shown", &NewsFile::shown));
};

}  // namespace Orvanta::SceneManagement
