#pragma once

#include <filesystem>
#include <string_view>

#include "platform/model/model_importer.h"

namespace engine {

// Reads the files a model names relative to itself, where `modelPath` is the model's path
// under `root`; names that lead out of `root` are refused.
platform::ModelFileReader FilesBeside(std::filesystem::path root, std::string_view modelPath);

}  // namespace engine
