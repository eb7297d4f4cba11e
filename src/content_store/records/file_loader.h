#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "content_store/records/progress_update.h"
#include "engine/routines/routine.h"
#include "platform/storage/file_system.h"
#include "platform/web/web_request.h"

namespace platform {
class WebService;
}

namespace Orvanta::SceneManagement {

// Fetches one file as bytes and optionally keeps it on the device (target, module and news
// images, cached videos). Single use: create it, run one download routine inside your own
// routine (the loader must outlive it), then read GetFile() or `error`.
class FileLoader {
 public:
  // Downloads go through `web` under the limits of `purpose`; without a service a download fails
  // with "no web service".
  explicit FileLoader(platform::WebService* web,
                      platform::WebPurpose purpose = platform::WebPurpose::Picture)
      : web_(web), purpose_(purpose) {}

  // The transfer's error text when the download failed, or a text naming the local path when
  // the copy could not be written there; empty otherwise.
  std::string error;
  // True once the bytes are available.
  bool isLoaded = false;

  // Downloads BuildDownloadUri(serverPath, fileName); otherwise as the overload below.
  engine::Routine DownloadFileCoroutine(std::string serverPath, std::string fileName,
                                        std::filesystem::path localPath,
                                        ProgressUpdate progressUpdater = {});
  // Takes the file at `localPath` when there is one (never compared with the server). Otherwise
  // downloads `downloadPath` and, unless `localPath` is empty, writes the bytes there (folders
  // created, any file there replaced). `localPath` is used as given: callers pass only paths
  // inside the persistent storage folder. An empty `downloadPath` without a local file ends at
  // once with nothing loaded and no error.
  engine::Routine DownloadFileCoroutine(std::string downloadPath, std::filesystem::path localPath,
                                        ProgressUpdate progressUpdater = {});

  // Says why downloaded bytes are not the file asked for (empty when they are). Bytes it refuses
  // are neither kept nor written, and become the loader's error; a local file is not checked.
  using Check = std::function<std::string(const platform::Bytes&)>;
  void RequireThat(Check check) { check_ = std::move(check); }

  // The file's bytes, or null while nothing is loaded.
  const platform::Bytes* GetFile() const { return isLoaded ? &file_ : nullptr; }

 private:
  void Fail(const std::string& fileName, std::string transferError);
  bool Store(const std::filesystem::path& localPath) const;

  platform::WebService* web_;
  platform::WebPurpose purpose_;
  Check check_;
  platform::Bytes file_;
};

}  // namespace Orvanta::SceneManagement
