/*
 * Eases the plane's local z towards height while its shadow grows towards finalScale. Start sets
 * the scales and, under a listener, waits for the intro before running Move; MovePlane runs the
 * same motion at once.
 */
#include "media/video_plane_animation.h"

#include "engine/core/transform.h"
#include "engine/engine.h"
#include "media/media_lookup.h"
#include "platform/log.h"
#include "tracking/listeners/base_event_listener.h"

void VideoPlaneAnimation::Start() {
  if (!controller) controller = gameObject().GetComponent<VideoController>();
  if (!controller) {
    platform::Log::Warning("No video controller available. Cannot enable playback controls.");
    engine::Destroy(this);
    return;
  }
  if (shadowPlane) {
    initialScale = shadowPlane->transform().localScale();
    finalScale = initialScale * finalScaleRatio;
  }
  // Without a listener above, nothing starts by itself and only MovePlane sets the plane moving.
  if (media::ListenerAbove(*this)) StartCoroutine(WaitForIntro());
}

// The loader's intro end is read from its flag each frame; the loader lives in a layer above.
engine::Routine VideoPlaneAnimation::WaitForIntro() {
  co_await engine::WaitUntil([this] { return media::ContentIntroDone(*this); });
  co_await engine::Run(Move());
}

void VideoPlaneAnimation::MovePlane() { StartCoroutine(Move()); }

engine::Routine VideoPlaneAnimation::Move() {
  if (shadowPlane) shadowPlane->SetActive(true);
  double t = duration;
  while (t > 0) {
    t -= engine().time().deltaTime();
    // With the default duration of 4, t falls from 4 to 0 and p rises from 0 to 1. Halfway, t = 2
    // gives p = 0.5 and e = 0.75, so the motion slows towards its end.
    const float p = static_cast<float>(1.0 - 0.25 * t);
    const float e = p * (2 - p);
    const engine::Vector3 current = transform().localPosition();
    const engine::Vector3 position =
        engine::Vector3::Lerp(current, {current.x, current.y, height}, e);
    transform().SetLocalPosition(position);
    if (shadowPlane) {
      // The shadow's z offset counters the plane's: at a plane z of -0.2 it is 0.21.
      shadowPlane->transform().SetLocalPosition({0, 0, 0.01f - position.z});
      shadowPlane->transform().SetLocalScale(
          engine::Vector3::Lerp(shadowPlane->transform().localScale(), finalScale, e));
    }
    co_await engine::NextFrame();
  }
}
