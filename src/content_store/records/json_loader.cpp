/*
 * Runs one text download as a routine: it builds the address, starts the request, suspends until
 * the transfer ends, then leaves either the text with isLoaded set or a message in error. The
 * caller has to let the routine finish before reading either result.
 */
#include "content_store/records/json_loader.h"

#include <memory>
#include <utility>

#include "content_store/records/scene_utilities.h"
#include "platform/log.h"
#include "platform/web/web_service.h"

namespace Orvanta::SceneManagement {

// Both strings are taken by value because the coroutine frame outlives the call; fileName is still
// needed after the suspension, when a reference could dangle.
engine::Routine JSONLoader::DownloadJSONCoroutine(std::string serverPath, std::string fileName) {
  const std::string address = SceneUtilities::BuildDownloadUri(serverPath, fileName);
  SceneUtilities::LogDebug("JSON file Download Path: " + address);
  if (!web_) {
    Fail(fileName, "no web service");
    co_return;
  }
  std::shared_ptr<platform::WebRequest> request = web_->Get(address);
  SceneUtilities::LogDebug("Sending Web Download Request for JSON");
  co_await engine::WaitFor(request);

  if (!request->error().empty()) {
    Fail(fileName, request->error());
    co_return;
  }
  JSONString_ = request->text();
  isLoaded = true;
}

void JSONLoader::Fail(const std::string& fileName, std::string transferError) {
  platform::Log::Error("Encountered an error while downloading JSON File(" + fileName +
                       "): " + transferError);
  error = std::move(transferError);
}

}  // namespace Orvanta::SceneManagement
