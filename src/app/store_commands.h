#pragma once

#include <filesystem>

namespace app {

// `orvanta store dump --data DIR`: prints the settings store of the persistent storage folder
// DIR as one JSON object, each key with its record decoded as JSON, or
// {"undecodable": "<why>"} for an entry that does not decode. Non-zero, with a message, when DIR
// or its store is missing or cannot be opened; the store is never created.
int StoreDumpCommand(const std::filesystem::path& dataDir);

}  // namespace app
