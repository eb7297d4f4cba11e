// Version texts from the server: bundle version hashes (32 hexadecimal digits) and application
// versions. A hash that parses prints back as its own digits.
// seeds: examples/sample-content/LanguageData/*.version assets/LanguageData/*.version
#include <cctype>
#include <string>

#include "content_store/bundles/version_hash.h"
#include "content_store/records/scene_utilities.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  if (auto hash = bundles::VersionHash::Parse(text)) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    fuzz::Require(hash->ToString() == lower, "a parsed hash prints as its digits");
    fuzz::Require(bundles::VersionHash::Parse(hash->ToString()) == hash,
                  "a printed hash parses to itself");
  }
  Orvanta::SceneManagement::SceneUtilities::VersionStringToFloat(text);
  return 0;
}
