// Entries of the settings store, decoded into every record the registry and the guide keep
// there. What decodes must encode and decode back to the same bytes.
#include <map>
#include <string>
#include <vector>

#include "content_store/records/data_set_info.h"
#include "content_store/records/init_file.h"
#include "content_store/records/news_file.h"
#include "content_store/records/serialized_bundle_info.h"
#include "content_store/registry/serializer.h"
#include "fuzz_input.h"

namespace {

using Orvanta::SceneManagement::Serializer;

template <class T>
void DecodeAndEncodeBack(std::string_view text) {
  auto record = Serializer::LoadFromString<T>(text);
  if (!record) return;
  const std::string encoded = Serializer::SaveToString(record.Value());
  auto again = Serializer::LoadFromString<T>(encoded);
  fuzz::Require(again && Serializer::SaveToString(again.Value()) == encoded,
                "a stored record reads back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  DecodeAndEncodeBack<Orvanta::SceneManagement::InitFile>(text);
  DecodeAndEncodeBack<Orvanta::SceneManagement::NewsFile>(text);
  DecodeAndEncodeBack<Orvanta::SceneManagement::DataSetInfo>(text);
  DecodeAndEncodeBack<Orvanta::SceneManagement::SerializedBundleInfo>(text);
  DecodeAndEncodeBack<std::vector<std::string>>(text);
  DecodeAndEncodeBack<std::map<std::string, int>>(text);
  return 0;
}
