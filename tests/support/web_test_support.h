/*
 * Helpers for tests of the web service: they write and read whole files as raw bytes, count what a
 * folder holds, make filler bodies and drive the service. The service is polled on the caller's
 * own thread until a condition holds or a deadline passes.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "platform/web/web_service.h"
#include "support/temporary_folder.h"

namespace platform::web_test {

using testing_support::TemporaryFolder;

inline void WriteFile(const std::filesystem::path& file, const std::string& content) {
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, so it is flushed and closed when this statement ends.
  std::ofstream(file, std::ios::binary) << content;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return std::move(content).str();
}

// Subfolders count as entries too; a folder that does not exist gives 0, because the error code
// replaces the exception.
inline long FileCount(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::distance(std::filesystem::recursive_directory_iterator(folder, ec),
                       std::filesystem::recursive_directory_iterator());
}

// Deterministic filler that differs per seed, so a mixed-up body is caught.
inline std::string Pattern(std::size_t size, unsigned seed) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 31 + seed * 7) % 251);
  return text;
}

// Runs the frame loop's part: Poll() until `done` holds or the wall-clock deadline passes.
inline bool PollUntil(WebService& service, const std::function<bool()>& done,
                      std::chrono::seconds deadline = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    service.Poll();
    if (done()) return true;
    // Tested after `done`, so even a zero deadline polls once.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

inline bool PollUntilDone(WebService& service, const std::shared_ptr<WebRequest>& request) {
  return PollUntil(service, [&] { return request->isDone(); });
}

}  // namespace platform::web_test
