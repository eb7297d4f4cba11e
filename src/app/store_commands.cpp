/*
 * Prints a settings store as one JSON object on standard output. StoreDumpCommand first checks
 * that the folder and the store file exist, then asks DecodersByKey which record type belongs to
 * which key and decodes the entries one by one. Keys without a known type go through
 * DecodeAnyStoredType, which tries the types in turn. Trouble with the store as a whole ends the
 * command through Fail, while trouble with a single entry is written into the output in its place.
 */
#include "app/store_commands.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/exit_status.h"
#include "backends/store/sqlite_settings_store.h"
#include "content_store/records/data_set_info.h"
#include "content_store/records/init_file.h"
#include "content_store/records/news_file.h"
#include "content_store/records/serialized_bundle_info.h"
#include "content_store/registry/asset_bundle_manager.h"
#include "content_store/registry/serializer.h"
#include "guide/guide_manager.h"
#include "platform/json/json_mapper.h"

namespace app {
namespace {

using Orvanta::SceneManagement::AssetBundleManager;
using Orvanta::SceneManagement::Serializer;
using Json = nlohmann::ordered_json;
using Decoded = platform::Result<Json>;
using Decoder = Decoded (*)(const std::string& storedText);
using KeyList = std::vector<std::string>;

// Reads the stored text as a T and writes that record back out as JSON, so the dump shows what the
// record type holds rather than the raw text. Each instantiation has the same signature, which
// lets the tables below keep them as plain function pointers.
template <class T>
Decoded Decode(const std::string& storedText) {
  platform::Result<T> record = Serializer::LoadFromString<T>(storedText);
  if (!record) return Decoded::Failure(record.Error());
  return Decoded::Success(Json::parse(platform::ToJson(record.Value())));
}

// Every record type the application keeps in the store, for entries whose key names no type.
constexpr Decoder kEveryStoredType[] = {
    Decode<Orvanta::SceneManagement::SerializedBundleInfo>,
    Decode<Orvanta::SceneManagement::DataSetInfo>,
    Decode<Orvanta::SceneManagement::InitFile>,
    Decode<Orvanta::SceneManagement::NewsFile>,
    Decode<KeyList>,
    Decode<std::map<std::string, int>>,
};

// The type of each key the store's own lists make known: the fixed keys, and the bundle and
// dataset entries named by the registry's key lists.
std::map<std::string, Decoder, std::less<>> DecodersByKey(const platform::SettingsStore& store) {
  std::map<std::string, Decoder, std::less<>> decoders = {
      {std::string(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY), Decode<KeyList>},
      {std::string(AssetBundleManager::DATASET_MANAGER_KEY), Decode<KeyList>},
      {std::string(AssetBundleManager::INIT_FILE_KEY), Decode<Orvanta::SceneManagement::InitFile>},
      {std::string(AssetBundleManager::NEWS_FILE_KEY), Decode<Orvanta::SceneManagement::NewsFile>},
      {GuideManager::GUIDE_ELEMENTS_COUNTER_KEY, Decode<std::map<std::string, int>>},
  };
  // Adds the keys named in one stored list. A list that does not decode adds nothing, and its
  // entries are then decoded by trial. try_emplace keeps what is already there, so a fixed key
  // keeps its type even if a list names it, and a key in both lists counts as a bundle.
  auto addListed = [&](std::string_view listKey, Decoder decoder) {
    platform::Result<KeyList> keys = Serializer::LoadFromString<KeyList>(store.GetString(listKey));
    if (keys)
      for (const std::string& key : keys.Value()) decoders.try_emplace(key, decoder);
  };
  addListed(AssetBundleManager::ASSET_BUNDLES_MANAGER_KEY,
            Decode<Orvanta::SceneManagement::SerializedBundleInfo>);
  addListed(AssetBundleManager::DATASET_MANAGER_KEY, Decode<Orvanta::SceneManagement::DataSetInfo>);
  return decoders;
}

// An entry of no known type is shown as the one record type it decodes as, if any.
Decoded DecodeAnyStoredType(const std::string& storedText) {
  std::vector<std::string> errors;
  // The first type that decodes wins, so the order of kEveryStoredType decides when a text would
  // fit several.
  for (Decoder decode : kEveryStoredType) {
    Decoded decoded = decode(storedText);
    if (decoded) return decoded;
    errors.push_back(decoded.Error());
  }
  // Text that is not Base64 fails the same way for every type.
  if (std::ranges::all_of(errors, [&](const std::string& e) { return e == errors.front(); }))
    return Decoded::Failure(errors.front());
  return Decoded::Failure("the entry is not a stored record of any known type");
}

int Fail(const std::string& message) {
  std::cerr << "orvanta store dump: " << message << "\n";
  return exit_status::kFailed;
}

}  // namespace

int StoreDumpCommand(const std::filesystem::path& dataDir) {
  // With an error code, a failed lookup makes the two checks below false instead of throwing.
  std::error_code ignored;
  if (!std::filesystem::is_directory(dataDir, ignored))
    return Fail(fmt::format("no store folder \"{}\"", dataDir.string()));
  const std::filesystem::path file = platform::SqliteSettingsStore::FileIn(dataDir);
  if (!std::filesystem::exists(file, ignored))
    return Fail(fmt::format("\"{}\" holds no settings store ({})", dataDir.string(),
                            platform::SqliteSettingsStore::kFileName));
  // Reached only once the file is known to exist.
  const platform::SqliteSettingsStore store(file);
  if (!store.IsOpen())
    return Fail(fmt::format("\"{}\" could not be opened: {}", file.string(), store.OpenError()));

  const auto decoders = DecodersByKey(store);
  Json dump = Json::object();
  for (const std::string& key : store.Keys()) {
    const std::string storedText = store.GetString(key);
    const auto known = decoders.find(key);
    Decoded decoded =
        known != decoders.end() ? known->second(storedText) : DecodeAnyStoredType(storedText);
    // An entry that fails to decode becomes an object with the reason, and the dump goes on and
    // still returns kOk.
    dump[key] = decoded ? std::move(decoded).Value() : Json{{"undecodable", decoded.Error()}};
  }
  // The false keeps non-ASCII text as it is instead of escaping it. The replace handler puts a
  // substitute character where a string is not valid UTF-8; the default handler would throw and
  // lose the whole dump.
  std::cout << dump.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  return exit_status::kOk;
}

}  // namespace app
