// Base64 text from the settings store: what decodes must be exactly what encoding gives back.
// seeds: fuzz/corpus/stored_records_fuzz/*
#include <algorithm>

#include "fuzz_input.h"
#include "platform/codec/base64.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  if (auto decoded = platform::DecodeBase64(text))
    fuzz::Require(platform::EncodeBase64(decoded.Value()) == text,
                  "decoded Base64 encodes to its text");
  auto again = platform::DecodeBase64(platform::EncodeBase64(fuzz::AsBytes(data, size)));
  fuzz::Require(again && std::ranges::equal(again.Value(), fuzz::AsBytes(data, size)),
                "encoded bytes decode to themselves");
  return 0;
}
