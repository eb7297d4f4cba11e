/*
 * Builds the tracking library named by a choice text, loading its timeline first so that a bad
 * file gives an error and no library.
 */
#include "app/tracker_choice.h"

#include <string>

#include "backends/tracking/scripted_tracking_library.h"

namespace app {

platform::Result<std::unique_ptr<platform::TrackingLibrary>> MakeTrackingLibrary(std::string_view choice) {
  using Made = platform::Result<std::unique_ptr<platform::TrackingLibrary>>;
  constexpr std::string_view kScripted = "scripted:";
  if (!choice.starts_with(kScripted)) return Made::Failure("unknown tracker '" + std::string(choice) + "' (scripted:FILE)");
  // "scripted:walk.json" gives "walk.json"; a bare "scripted:" passes an empty name on to
  // FromFile.
  const std::string file(choice.substr(kScripted.size()));
  auto timeline = platform::ScriptedTimeline::FromFile(file);
  if (!timeline) return Made::Failure("tracker timeline " + file + ": " + timeline.Error());
  return Made::Success(std::make_unique<platform::ScriptedTrackingLibrary>(std::move(timeline).Value()));
}

}  // namespace app
