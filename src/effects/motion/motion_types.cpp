/*
 * Enters the motion components in the type registry under text names, together with the fields and
 * operations reachable through it. RegisterMotionTypes is the entry point and runs two groups, the
 * movers and the components driven by the audio spectrum. The names are string literals apart from
 * the C++ identifiers, so renaming a member leaves its registered name as it was.
 */
#include "effects/motion/motion_types.h"

#include "effects/motion/mesh_crush.h"
#include "effects/motion/mesh_deform.h"
#include "effects/motion/proximity_event.h"
#include "effects/motion/reality_plane_material_changer.h"
#include "effects/motion/ri_band_scale.h"
#include "effects/motion/rot_on_audio.h"
#include "effects/motion/rotate_loading_icon.h"
#include "effects/motion/rotate_to_camera.h"
#include "effects/motion/wiggle_rotation.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/material.h"

namespace {

void RegisterMovers(engine::TypeRegistry& r) {
  // The fields take effect at different times: speedRotate every frame, maxAngle when the next
  // target is picked, startRandom when the component is enabled.
  r.Register<WiggleRotation>("WiggleRotation")
      .Field("maxAngle", &WiggleRotation::maxAngle)
      .Field("speedRotate", &WiggleRotation::speedRotate)
      .Field("startRandom", &WiggleRotation::startRandom);
  r.Register<RotateToCamera>("RotateToCamera");
  r.Register<RotateLoadingIcon>("RotateLoadingIcon")
      .Field("rotationSeconds", &RotateLoadingIcon::rotationSeconds);
  // Both events are registered as fields, just like the distance that decides between them.
  r.Register<ProximityEvent>("ProximityEvent")
      .Field("thresholdDistance", &ProximityEvent::thresholdDistance)
      .Field("DoWhenNear", &ProximityEvent::DoWhenNear)
      .Field("DoWhenFar", &ProximityEvent::DoWhenFar);
  // ChangeMaterial takes the material to show, while ResetOriginalMaterial needs no argument
  // because it uses the originalMaterial field.
  r.Register<RealityPlaneMaterialChanger>("RealityPlaneMaterialChanger")
      .Field("originalMaterial", &RealityPlaneMaterialChanger::originalMaterial)
      .Operation("ChangeMaterial", &RealityPlaneMaterialChanger::ChangeMaterial)
      .Operation("ResetOriginalMaterial", &RealityPlaneMaterialChanger::ResetOriginalMaterial);
}

void RegisterMusicDriven(engine::TypeRegistry& r) {
  // Running ChangeRotationVector by name gives a new spin at once, whatever the channel's level,
  // and leaves the time of the next check alone.
  r.Register<RotOnAudio>("RotOnAudio")
      .Field("RotateSpeed", &RotOnAudio::RotateSpeed)
      .Field("timeEdge", &RotOnAudio::timeEdge)
      .Field("channelEdge", &RotOnAudio::channelEdge)
      .Field("channelIndex", &RotOnAudio::channelIndex)
      .Operation("ChangeRotationVector", &RotOnAudio::ChangeRotationVector);
  r.Register<riBandScale>("riBandScale")
      .Field("bandPlay", &riBandScale::bandPlay)
      .Field("isSmooth", &riBandScale::isSmooth);
  // Update reads these four fields every frame, so a change shows on the next one.
  r.Register<MeshCrush>("MeshCrush")
      .Field("isSmooth", &MeshCrush::isSmooth)
      .Field("bandIndex", &MeshCrush::bandIndex)
      .Field("MaxDistance", &MeshCrush::MaxDistance)
      .Field("MinDistance", &MeshCrush::MinDistance);
  using DefType = MeshDeform::DefType;
  // The enum's value names are registered separately from the DeformType field that holds one of
  // them.
  r.RegisterEnum<DefType>("MeshDeform.DefType", {{"Perlin", DefType::Perlin},
                                                 {"RandomVerticle", DefType::RandomVerticle}});
  // ChangeVert run by name picks new vertices without restarting the refresh routine's wait, so
  // the next timed pick still comes when it was due.
  r.Register<MeshDeform>("MeshDeform")
      .Field("BandIndex", &MeshDeform::BandIndex)
      .Field("isSmooth", &MeshDeform::isSmooth)
      .Field("speed", &MeshDeform::speed)
      .Field("DeformType", &MeshDeform::DeformType)
      .Field("isSlowed", &MeshDeform::isSlowed)
      .Field("timeEdge", &MeshDeform::timeEdge)
      .Field("RandomVerticlesCountMin", &MeshDeform::RandomVerticlesCountMin)
      .Field("RandomVerticlesCountMax", &MeshDeform::RandomVerticlesCountMax)
      .Field("RandomVerticlesRefreshTime", &MeshDeform::RandomVerticlesRefreshTime)
      .Field("PerlinResizeForce", &MeshDeform::PerlinResizeForce)
      .Field("PerlinScale", &MeshDeform::PerlinScale)
      .Operation("ChangeVert", &MeshDeform::ChangeVert)
      .Operation("ResetVert", &MeshDeform::ResetVert);
}

}  // namespace

void RegisterMotionTypes(engine::TypeRegistry& r) {
  RegisterMovers(r);
  RegisterMusicDriven(r);
}
