// Object target descriptions (`orvanta target compile --object`, loaded in place of a model):
// the reader refuses damaged and foreign files with a reason, and what it accepts becomes an
// object target. The checksum is set right before reading, so that mutations get past it to the
// contents. Property: an accepted description writes back to the same bytes.
// seeds: fuzz/corpus/object_description_fuzz/*
#include <vector>

#include "backends/tracking/object_description.h"
#include "backends/tracking/opencv_tracking_library.h"
#include "description_checksum.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  fuzz::SetDescriptionChecksum(file);
  auto description = platform::ObjectDescription::Read(file);
  if (!description) return 0;
  fuzz::Require(description.Value().Write() == file,
                "an accepted description writes back to the same bytes");
  static const platform::OpenCvTrackingLibrary library;
  platform::ObjectTargetParameters parameters{.objPath = "file:///object.target"};
  parameters.buffers[parameters.objPath] = platform::TrackingBuffer::CopyOf(file);
  fuzz::Require(static_cast<bool>(library.CreateObjectTarget(parameters)),
                "an accepted description makes a target");
  return 0;
}
