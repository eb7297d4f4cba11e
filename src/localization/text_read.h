#pragma once

#include <optional>
#include <string>

#include "engine/routines/routine.h"

namespace platform {
class WebService;
}

// Frame-stepped read of a language or version file. A path holding "://" is fetched with a web
// request and its body taken as it comes, error or not; any other path is read from storage.
// `text` stays empty when nothing could be read; the caller keeps it alive until the end.
engine::Routine ReadTextByRule(platform::WebService* web, std::string path,
                               std::optional<std::string>& text);
