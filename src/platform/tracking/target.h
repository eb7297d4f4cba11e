#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/codec/image.h"

namespace platform {

// Something a tracker recognises: a printed picture or a 3D object. Every target gets its own
// runtime id when it is made, unique in the process; trackers report targets by it. Targets are
// held by shared pointers: dropping the last one releases it.
class Target {
 public:
  virtual ~Target() = default;
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  const std::string& name() const { return name_; }
  int runtimeId() const { return runtimeId_; }
  const std::string& uid() const { return uid_; }
  const std::string& meta() const { return meta_; }

 protected:
  Target(std::string name, std::string uid, std::string meta);

 private:
  std::string name_;
  std::string uid_;
  std::string meta_;
  int runtimeId_;
};

// A printed picture. Its scale is the picture's physical width in scene units; the height
// follows from the picture's aspect ratio. Trackers derive their own kinds from it to keep what
// they computed from the pictures (features); a target made by one tracking library is refused
// by another's trackers.
class ImageTarget : public Target {
 public:
  float scale() const { return scale_; }
  // The pictures the target was made from (at least one).
  const std::vector<std::shared_ptr<const Image>>& images() const { return images_; }
  // Height ÷ width of the first picture.
  float aspectRatio() const;

 protected:
  ImageTarget(std::string name, std::string uid, std::string meta, float scale,
              std::vector<std::shared_ptr<const Image>> images);

 private:
  float scale_;
  std::vector<std::shared_ptr<const Image>> images_;
};

// A 3D object described by a model; its scale multiplies the model's units.
class ObjectTarget : public Target {
 public:
  float scale() const { return scale_; }

 protected:
  ObjectTarget(std::string name, std::string uid, std::string meta, float scale);

 private:
  float scale_;
};

}  // namespace platform
