// Language files and their version files, shipped, stored or downloaded: the file reads into
// its items and every text formats (or is refused) within bounds.
// seeds: assets/LanguageData/* examples/sample-content/LanguageData/*
#include <array>
#include <string>

#include "fuzz_input.h"
#include "localization/composite_format.h"
#include "localization/language_files.h"
#include "localization/localization_data.h"
#include "platform/json/json_mapper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  if (auto version = ParseVersion(text))
    fuzz::Require(ParseVersion(VersionText(*version)) == version,
                  "a version prints and reads back");
  static const std::array<std::string, 4> arguments{"12", "of", "a longer argument", ""};
  // The text itself as one item, then the items of the file.
  FormatComposite(text, arguments);
  auto file = platform::FromJson<LocalizationData>(text);
  if (!file.HasRecord()) return 0;
  for (const LocalizationItem& item : file.Value().items)
    if (auto formatted = FormatComposite(item.value, arguments))
      fuzz::Require(formatted->size() <= 65536, "a formatted text fits a screen");
  return 0;
}
