#pragma once

#include <string>

#include "engine/core/component.h"

// Opens a web address, or the application's store page, with the system's handler.
class OpenWebsite : public engine::Component {
 public:
  static constexpr const char* APPSTORELINK = "https://apps.apple.com/app/orvanta/id0000000000";
  static constexpr const char* PLAYSTORELINK =
      "https://play.google.com/store/apps/details?id=app.orvanta";

  OpenWebsite() : Component(false) {}

  // Empty addresses are ignored.
  void OpenURL(const std::string& url);
  void OpenURL() { OpenURL(urlString); }
  // The store page; the argument is not used.
  void OpenStoreLinks(const std::string& appId);

  std::string urlString;
};
