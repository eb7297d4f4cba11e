#pragma once

#include <string>

#include "engine/routines/routine.h"

namespace platform {
class WebService;
}

namespace Orvanta::SceneManagement {

// Fetches one JSON document of the content server as text. Single use, like FileLoader.
class JSONLoader {
 public:
  // Downloads go through `web`; without one a download fails with "no web service".
  explicit JSONLoader(platform::WebService* web) : web_(web) {}

  // The transfer's error text when the download failed; empty otherwise.
  std::string error;
  // True once the text is available.
  bool isLoaded = false;

  // Downloads BuildDownloadUri(serverPath, fileName) as text.
  engine::Routine DownloadJSONCoroutine(std::string serverPath, std::string fileName);

  // The document's text, or null while nothing is loaded.
  const std::string* GetJSON() const { return isLoaded ? &JSONString_ : nullptr; }

 private:
  void Fail(const std::string& fileName, std::string transferError);

  platform::WebService* web_;
  std::string JSONString_;
};

}  // namespace Orvanta::SceneManagement
