/*
 * Serves a file's bytes from a readable local copy, or else from the web service. One overload
 * only builds the address and hands over to the other, which runs the sequence: local read,
 * transfer, check, local write. The loaded flag is set only once the steps before it have
 * succeeded, and a failed download goes through Fail, which logs the reason and keeps it for the
 * caller.
 */
#include "content_store/records/file_loader.h"

#include <string_view>
#include <utility>

#include "content_store/records/scene_utilities.h"
#include "platform/log.h"
#include "platform/web/web_service.h"

namespace Orvanta::SceneManagement {
namespace {

// Used for log lines only: "Images/a.png" gives "a.png", and an address without a slash comes back
// whole.
std::string LastPathSegment(std::string_view address) {
  const std::size_t slash = address.rfind('/');
  return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

}  // namespace

engine::Routine FileLoader::DownloadFileCoroutine(std::string serverPath, std::string fileName,
                                                  std::filesystem::path localPath,
                                                  ProgressUpdate progressUpdater) {
  co_await engine::Run(DownloadFileCoroutine(SceneUtilities::BuildDownloadUri(serverPath, fileName),
                                             std::move(localPath), std::move(progressUpdater)));
}

engine::Routine FileLoader::DownloadFileCoroutine(std::string downloadPath,
                                                  std::filesystem::path localPath,
                                                  ProgressUpdate progressUpdater) {
  // An unreadable copy costs only a warning: isLoaded stays false, so a download can still replace
  // it.
  if (!localPath.empty() && platform::FileExists(localPath)) {
    if (platform::Result<platform::Bytes> stored = platform::ReadFileBytes(localPath)) {
      file_ = std::move(stored).Value();
      isLoaded = true;
    } else {
      platform::Log::Warning("Stored file " + localPath.string() +
                             " cannot be read, so it is downloaded again: " + stored.Error());
    }
  }
  if (isLoaded || downloadPath.empty()) co_return;

  const std::string fileName = LastPathSegment(downloadPath);
  SceneUtilities::LogDebug("File Download Path: " + downloadPath);
  if (!web_) {
    Fail(fileName, "no web service");
    co_return;
  }
  std::shared_ptr<platform::WebRequest> request = web_->Get(downloadPath, purpose_);
  SceneUtilities::LogDebug("Sending Web Download Request for file:" + fileName);
  co_await engine::Run(
      SceneUtilities::Progress("download_file_message", request, std::move(progressUpdater)));

  if (!request->error().empty()) {
    Fail(fileName, request->error());
    co_return;
  }
  const std::span<const std::uint8_t> bytes = request->bytes();
  // The span does not own its bytes, so they are copied to outlive the request.
  file_.assign(bytes.begin(), bytes.end());
  // Without a check the text stays empty and the bytes pass; this runs before Store, so refused
  // bytes leave an existing local file untouched.
  if (std::string refused = check_ ? check_(file_) : std::string(); !refused.empty()) {
    file_.clear();
    Fail(fileName, std::move(refused));
    co_return;
  }
  if (!localPath.empty() && !Store(localPath)) {
    file_.clear();
    Fail(fileName, "the file could not be written to " + localPath.string());
    co_return;
  }
  isLoaded = true;
}

void FileLoader::Fail(const std::string& fileName, std::string transferError) {
  platform::Log::Error("Encountered an error while downloading file" + fileName + ": " +
                       transferError);
  error = std::move(transferError);
}

// The file helpers log why a copy could not be written.
bool FileLoader::Store(const std::filesystem::path& localPath) const {
  // A bare file name has no parent folder to create.
  if (localPath.has_parent_path() && !platform::CreateFolder(localPath.parent_path())) return false;
  return platform::WriteFileBytes(localPath, file_);
}

}  // namespace Orvanta::SceneManagement
