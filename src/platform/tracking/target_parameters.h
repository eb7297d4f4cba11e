#pragma once

#include <memory>
#include <string>

#include "platform/codec/image.h"
#include "platform/tracking/tracking_buffer.h"

namespace platform {

// What an image target is made from: a decoded picture and how to call and size it.
struct ImageTargetParameters {
  std::shared_ptr<const Image> image;
  std::string name;
  // The picture's physical width in scene units.
  float scale = 1.0f;
  std::string uid;
  std::string meta;
};

// What an object target is made from: its files by name and which of them is the model.
struct ObjectTargetParameters {
  TrackingBufferDictionary buffers;
  // The key of the model (OBJ) file in `buffers`; the material and texture are found by the
  // names the model refers to.
  std::string objPath;
  std::string name;
  float scale = 1.0f;
  std::string uid;
  std::string meta;
};

}  // namespace platform
