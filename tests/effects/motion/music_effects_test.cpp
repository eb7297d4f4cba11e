/*
 * Checks the components that follow the music: a spin set off by beats, a bar as wide as a band's
 * level and a mesh pushed by the sound. The spectrum is switched between silence and full level
 * with Silent and Loud, and a few frames pass before the result is read, so that the new level can
 * reach the component. At these two extremes the results can be worked out exactly or bounded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/motion/mesh_crush.h"
#include "effects/motion/ri_band_scale.h"
#include "effects/motion/rot_on_audio.h"
#include "engine/math/random.h"
#include "engine/ui/rect_transform.h"
#include "motion_fixture.h"
#include "platform/capture_log_sink.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using testing_effects::FacetedCube;
using testing_effects::WithMesh;

class MusicEffectsTest : public testing_effects::MotionTest {};

TEST_F(MusicEffectsTest, RotOnAudioStandsStillUntilABeatThenSpinsAtItsSpeed) {
  engine::GameObject& object = Object("spinner");
  auto* spin = object.AddComponent<RotOnAudio>();
  spin->RotateSpeed = 90;
  spin->timeEdge = 0.25f;
  spin->channelEdge = 0.5f;
  spin->channelIndex = 3;
  Frames(60);
  EXPECT_EQ(object.transform().localRotation(), Quaternion::identity()) << "no beat in silence";
  Loud();
  // 30 frames are half a second, twice the timeEdge of 0.25, which leaves time for a beat to be
  // noticed.
  Frames(30);
  const Quaternion turned = object.transform().localRotation();
  EXPECT_GT(Quaternion::Angle(turned, Quaternion::identity()), 0.5f);
  // Each frame turns by at most RotateSpeed degrees a second per unit of the spin.
  Frames(1);
  // A spin of up to 1 on each of three axes has a length of at most sqrt(3), so a frame turns by
  // 90 x 1.732 / 60 = 2.6 degrees at most.
  EXPECT_LE(Quaternion::Angle(turned, object.transform().localRotation()),
            90.0f * std::sqrt(3.0f) / 60 + 1e-3f);
}

TEST_F(MusicEffectsTest, TheBandBarIsItsStartWidthTimesTheLevelKeepingItsHeight) {
  engine::GameObject& bar = Object("bar");
  engine::RectTransform& rect = engine::RectTransform::Of(bar);
  rect.SetSizeDelta({200, 20});
  auto* scale = bar.AddComponent<riBandScale>();
  scale->bandPlay = 3;
  Frames(3);
  EXPECT_EQ(rect.sizeDelta(), engine::Vector2(0, 20));
  Loud();
  Frames(2);
  // The level multiplies the start width of 200, not the current one; from a width of 0 the bar
  // could not grow back.
  EXPECT_EQ(rect.sizeDelta(), engine::Vector2(200, 20));
  // The smoothed level stays up after the sound stops; the current one drops at once.
  scale->isSmooth = true;
  Silent();
  Frames(2);
  // Two frames after the sound stops, the smoothed level still holds over three quarters of the
  // width.
  EXPECT_GT(rect.sizeDelta().x, 150.0f);
  scale->isSmooth = false;
  Frames(1);
  EXPECT_EQ(rect.sizeDelta().x, 0.0f);
}

// The cube's normals point out of its faces; turned by its object, they are taken in world
// directions.
TEST_F(MusicEffectsTest, MeshCrushBlendsFromAShrunkRestToAPushAgainstTheNormals) {
  engine::GameObject& object = Object("crushed");
  object.transform().SetRotation(Quaternion::Euler(0, 90, 0));
  auto cube = FacetedCube();
  engine::MeshFilter& filter = WithMesh(object, cube);
  object.AddComponent<MeshCrush>();
  Frames(3);
  const auto& rest = cube->vertices();
  const auto& normals = cube->normals();
  ASSERT_NE(filter.sharedMesh, cube) << "the object's own copy";
  ASSERT_EQ(filter.sharedMesh->vertexCount(), 24);
  for (int i = 0; i < 24; ++i)
    EXPECT_LT(Vector3::Distance(filter.sharedMesh->vertices()[i], rest[i] * 0.3676f), 1e-5f) << i;
  Loud();
  Frames(2);
  ASSERT_EQ(filter.sharedMesh->vertexCount(), 24);
  for (int i = 0; i < 24; ++i) {
    // For the corner (0.5, 0.5, 0.5) on the +z face, the object's turn makes the normal (1, 0, 0),
    // and the result is (-1.5, 0.5, 0.5). With the unturned normal it would be (0.5, 0.5, -1.5).
    const Vector3 worldNormal = object.transform().TransformDirection(normals[i]);
    EXPECT_LT(Vector3::Distance(filter.sharedMesh->vertices()[i], rest[i] - worldNormal * 2.0f),
              1e-5f)
        << i;
  }
  object.GetComponent<MeshCrush>()->SetEnabled(false);
  EXPECT_EQ(filter.sharedMesh->vertices(), rest) << "back at rest when disabled";
  EXPECT_EQ(cube->vertices(), rest) << "the shared mesh is never changed";
}

TEST_F(MusicEffectsTest, MeshCrushWithoutAMeshSaysSoAndDoesNothing) {
  auto log = std::make_shared<platform::CaptureLogSink>();
  platform::ScopedLogSink guard(log);
  engine::GameObject& object = Object("empty");
  object.AddComponent<MeshCrush>();
  Loud();
  Frames(3);
  EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                            "MeshCrush on empty: no mesh filter with a mesh to deform"));
  // The component must not add a mesh filter to help itself.
  EXPECT_EQ(object.GetComponent<engine::MeshFilter>(), nullptr);
}

}  // namespace
