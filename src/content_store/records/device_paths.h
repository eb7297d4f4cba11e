#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace Orvanta::SceneManagement {

// Where files named by server documents are kept on the device. A path taken from a document
// is used only when it leads inside the persistent storage folder; otherwise these answer
// nothing and log a warning, and the caller leaves the file alone.

// A target or news image: the folder combined with the document's path (ImageTargetInfo::path,
// NewsFile::imagePath). Absolute paths and paths that climb out through ".." are refused.
std::optional<std::filesystem::path> DocumentFileInStorage(
    const std::filesystem::path& persistentDataPath, std::string_view documentPath);

// A module image: "StreamingAssets/Images/" + title + ".png" in the folder (DataSetInfo::title).
// A title with a folder separator is refused.
std::optional<std::filesystem::path> ModuleImageInStorage(
    const std::filesystem::path& persistentDataPath, std::string_view title);

}  // namespace Orvanta::SceneManagement
