// Server documents through the JSON mapping: the start-up document, dataset descriptions and
// the news. A record that reads must write and read back to the same record.
// seeds: examples/sample-content/InitFile.json examples/sample-content/Datasets/*.json
// examples/sample-content/News/*.json
#include "content_store/records/data_set_info.h"
#include "content_store/records/init_file.h"
#include "content_store/records/news_file.h"
#include "fuzz_input.h"
#include "platform/json/json_mapper.h"

namespace {

template <class T>
void ReadAndWriteBack(std::string_view text) {
  auto record = platform::FromJson<T>(text);
  if (!record.HasRecord()) return;
  const std::string written = platform::ToJson(record.Value());
  auto again = platform::FromJson<T>(written);
  fuzz::Require(again.HasRecord(), "a written record reads again");
  fuzz::Require(platform::ToJson(again.Value()) == written,
                "a written record reads back unchanged");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  ReadAndWriteBack<Orvanta::SceneManagement::InitFile>(text);
  ReadAndWriteBack<Orvanta::SceneManagement::DataSetInfo>(text);
  ReadAndWriteBack<Orvanta::SceneManagement::NewsFile>(text);
  return 0;
}
