/*
 * Fetches files of a content tree by path, from a folder or over HTTP, and gives the same three
 * answers for both: found, missing or failed. Keeping the last two apart lets a caller tell an
 * absent file from a read or transfer that went wrong.
 */
#include "app/content_tools/content_source.h"

#include <chrono>
#include <thread>

#include "content_store/records/scene_utilities.h"
#include "platform/storage/file_system.h"
#include "platform/storage/path_containment.h"

namespace app {

FetchResult FolderContentSource::Fetch(std::string_view path, platform::WebPurpose) {
  const auto file = platform::ResolveInside(root_, path);
  if (!file)
    return {.status = FetchResult::Status::Failed, .error = "the path leads out of the tree"};
  if (!platform::FileExists(*file))
    return {.status = FetchResult::Status::Missing, .error = "no such file"};
  auto bytes = platform::ReadFileBytes(*file);
  if (!bytes) return {.status = FetchResult::Status::Failed, .error = bytes.Error()};
  return {.status = FetchResult::Status::Found, .bytes = std::move(bytes).Value()};
}

FetchResult HttpContentSource::Fetch(std::string_view path, platform::WebPurpose purpose) {
  auto request =
      web_.Get(Orvanta::SceneManagement::SceneUtilities::BuildDownloadUri(root_, path), purpose);
  // The service gives up on a stalled, endless or trickling transfer by itself, so this ends.
  while (!request->isDone()) {
    // The transfer is driven from this thread; the second test avoids a sleep once the answer is
    // there.
    web_.Poll();
    if (!request->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Tested before error(), so that an absent file counts as missing, not as failed.
  if (request->responseCode() == 404)
    return {.status = FetchResult::Status::Missing, .error = request->error()};
  if (!request->error().empty())
    return {.status = FetchResult::Status::Failed, .error = request->error()};
  foundPaths_.emplace(path);
  const auto bytes = request->bytes();
  return {.status = FetchResult::Status::Found, .bytes = {bytes.begin(), bytes.end()}};
}

}  // namespace app
