// Target-description files (`orvanta target compile`, loaded as a target's data): the reader
// refuses damaged and foreign files with a reason, and what it accepts becomes an image target.
// The checksum is set right before reading, so that mutations get past it to the contents.
// Property: an accepted description writes back to the same bytes.
// seeds: fuzz/corpus/target_description_fuzz/*
#include <vector>

#include "backends/tracking/opencv_tracking_library.h"
#include "backends/tracking/target_description.h"
#include "description_checksum.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  fuzz::SetDescriptionChecksum(file);
  auto description = platform::TargetDescription::Read(file);
  if (!description) return 0;
  fuzz::Require(description.Value().Write() == file,
                "an accepted description writes back to the same bytes");
  static const platform::OpenCvTrackingLibrary library;
  auto target = library.CreateImageTargetFromData(*platform::TrackingBuffer::CopyOf(file));
  fuzz::Require(static_cast<bool>(target), "an accepted description makes a target");
  return 0;
}
