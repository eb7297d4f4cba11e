#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backends/camera/synthetic_renderer.h"
#include "backends/model/object_files.h"
#include "backends/model/textured_model.h"
#include "platform/tracking/target_parameters.h"
#include "platform/tracking/tracker.h"

namespace platform {

// Objects for tracking tests and benchmarks: a box and a tin printed with generated pictures, a
// book, and the sample content's printed box (examples/sample-content/Objects/giftbox.obj).
ObjectFiles GeneratedBox(unsigned seed, cv::Vec3f size = {0.12f, 0.09f, 0.06f});
ObjectFiles GeneratedTin(unsigned seed);
ObjectFiles GeneratedBook(unsigned seed);
ObjectFiles SampleGiftBox();

std::shared_ptr<const TexturedModel> ModelOf(const ObjectFiles& files);
// The files as an object target's buffers, keyed under "file:///objects/".
ObjectTargetParameters ParametersOf(const ObjectFiles& files, std::string name = {});

// What an object tracker reported about one object in one frame, beside the truth.
struct ObjectObservation {
  PageTruth truth;
  bool tracked = false;
  Pose pose;
  bool foundNow = false;
  bool lostNow = false;
};

struct ObjectRun {
  std::vector<std::vector<ObjectObservation>> frames;  // [frame][page]
  int falseFounds = 0;  // found reports of objects whose page is not in view
};

// Renders every frame, hands it to the tracker (which must work inline), polls it and lines the
// reports up with the truth, by target name = page name.
ObjectRun RunObjectSequence(const SyntheticRenderer& renderer, Tracker& tracker);

// Rotation error in degrees, and translation error as a part of the true distance.
double RotationError(const ObjectObservation& o);
double TranslationError(const ObjectObservation& o);

}  // namespace platform
