/*
 * Reads a text into the caller's optional within one coroutine, finishing without a wait for
 * storage paths and suspending until the answer for web requests.
 */
#include "localization/text_read.h"

#include "platform/log.h"
#include "platform/storage/file_system.h"
#include "platform/web/web_service.h"

engine::Routine ReadTextByRule(platform::WebService* web, std::string path,
                               std::optional<std::string>& text) {
  // Cleared first, so a failed read can't leave an older text behind.
  text.reset();
  if (path.find("://") == std::string::npos) {
    if (auto read = platform::ReadTextFile(path)) text = std::move(read).Value();
    co_return;
  }
  if (!web) {
    platform::Log::Error("No web service to read " + path);
    co_return;
  }
  auto request = web->Get(path);
  co_await engine::WaitFor(request);
  text = request->text();
}
