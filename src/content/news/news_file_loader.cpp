/*
 * Downloads a start-up document from serverPath and then the news document it names, one after the
 * other in a single coroutine. The result lands in the static AssetBundleManager::newsFile, which
 * NewsFileManager polls for. If either download or its mapping fails, the routine logs the reason
 * and ends with newsFile untouched.
 */
#include "content/news/news_file_loader.h"

#include <fmt/format.h>

#include "content_store/records/init_file.h"
#include "content_store/records/json_loader.h"
#include "content_store/records/news_file.h"
#include "content_store/records/scene_utilities.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "engine/engine.h"
#include "platform/json/json_mapper.h"
#include "platform/log.h"

namespace Orvanta::SceneManagement {

void NewsFileLoader::Start() { StartCoroutine(Load()); }

engine::Routine NewsFileLoader::Load() {
  // Shared state: NewsFileManager::GetImage fetches the picture from this path, so it has to be
  // set before the news is published below.
  AssetBundleManager::serverPath = serverPath;
  constexpr const char* kInitFile = "InitFile.json";
  JSONLoader initLoader(engine().services().web);
  co_await engine::Run(initLoader.DownloadJSONCoroutine(serverPath, kInitFile));
  auto init = platform::FromJson<InitFile>(initLoader.GetJSON() ? *initLoader.GetJSON() : "");
  if (!initLoader.error.empty() || !init.HasRecord()) {
    platform::Log::Error(fmt::format("Error getting initFile from {}: {}",
                                     SceneUtilities::BuildDownloadUri(serverPath, kInitFile),
                                     initLoader.error.empty() ? init.Error() : initLoader.error));
    co_return;
  }
  const std::string newsPath = init.Value().pathToNewsFile;
  // A start-up document without news asks for nothing.
  if (newsPath.empty()) co_return;
  JSONLoader newsLoader(engine().services().web);
  co_await engine::Run(newsLoader.DownloadJSONCoroutine(serverPath, newsPath));
  auto news = platform::FromJson<NewsFile>(newsLoader.GetJSON() ? *newsLoader.GetJSON() : "");
  if (!newsLoader.error.empty() || !news.HasRecord()) {
    platform::Log::Error(fmt::format("Error getting newsFile from {}: {}",
                                     SceneUtilities::BuildDownloadUri(serverPath, newsPath),
                                     newsLoader.error.empty() ? news.Error() : newsLoader.error));
    co_return;
  }
  // There is no wait between these two lines, so the polling panel cannot meet the downloaded
  // value of shown.
  AssetBundleManager::newsFile = std::move(news).Value();
  AssetBundleManager::newsFile->shown = false;
}

}  // namespace Orvanta::SceneManagement
