/*
 * Turns the registry held by AssetBundleManager into readable lines and puts them on a text and in
 * the log. Lines builds them afresh at each call, a server error first, then the start-up
 * document, the news and the datasets. Refresh joins them into one text, so calling it again shows
 * what has changed since.
 */
#include "content/startup/registry_overview.h"

#include <fmt/format.h>

#include "content/startup/initializer.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/ui/text.h"
#include "platform/log.h"

using Orvanta::SceneManagement::AssetBundleManager;
using Orvanta::SceneManagement::DataSetInfo;
using Orvanta::SceneManagement::SceneUtilities;

namespace {

// Adds up the pictures over the dataset's targets; one target with three pictures ends in "1
// target, 3 pictures", and zero takes the plural.
std::string DatasetLine(const std::string& key, const DataSetInfo& info) {
  std::size_t pictures = 0;
  for (const auto& target : info.dataset.targets) pictures += target.images.size();
  return fmt::format("Dataset {}: \"{}\", {} target{}, {} picture{}", key, info.title,
                     info.dataset.targets.size(), info.dataset.targets.size() == 1 ? "" : "s",
                     pictures, pictures == 1 ? "" : "s");
}

}  // namespace

std::vector<std::string> RegistryOverview::Lines() {
  std::vector<std::string> lines;
  if (!Initializer::contentServerError.empty()) lines.push_back(Initializer::contentServerError);
  if (const auto& init = AssetBundleManager::initFile)
    lines.push_back(fmt::format("Start-up document: minimum version {}, {} datasets, {} loaded",
                                init->minVersion.empty() ? "none" : init->minVersion,
                                init->pathsToAllDatasets.size(),
                                init->pathsToLoadedDatasets.size()));
  else
    lines.emplace_back("Start-up document: none stored");
  if (const auto& news = AssetBundleManager::newsFile)
    lines.push_back(fmt::format("News: \"{}\", version {}, {}", news->title, news->version,
                                news->shown ? "shown" : "not shown yet"));
  else
    lines.emplace_back("News: none stored");
  // A key whose record is not found gives no line. The "none stored" line below depends on the key
  // list alone, so it does not stand in for such a key.
  for (const std::string& key : AssetBundleManager::datasetKeys)
    if (const DataSetInfo* info = AssetBundleManager::GetDataSetInfoByKey(key))
      lines.push_back(DatasetLine(key, *info));
  if (AssetBundleManager::datasetKeys.empty()) lines.emplace_back("Datasets: none stored");
  return lines;
}

void RegistryOverview::Refresh() {
  const std::vector<std::string> lines = Lines();
  std::string text;
  for (const std::string& line : lines) {
    SceneUtilities::LogDebug("Registry: " + line);
    // The line break goes before each line but the first, so the text does not end in an empty
    // line.
    text += (text.empty() ? "" : "\n") + line;
  }
  if (overviewText) overviewText->SetText(text);
}
