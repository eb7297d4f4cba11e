/*
 * Tests the small helpers that work beside an image target: the part controller that moves a whole
 * target, the setter for the number of simultaneous targets, the hiding of preview children, the
 * child searches and the texture copy. Those that react to tracking are run through a scripted
 * timeline. The others need just an engine, and at times one frame so that components start.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "tracking/image_targets/de_compress_texture2d.h"
#include "tracking/image_targets/find_children_tag.h"
#include "tracking/image_targets/multi_target_part_controller.h"
#include "tracking/image_targets/simultaneous_target_num_setter.h"
#include "tracking/listeners/base_event_listener.h"
#include "tracking/tracking_world.h"

namespace tracking_test {
namespace {

class ImageTargetCompanionsTest : public TrackingWorld {};

TEST_F(ImageTargetCompanionsTest, ATrackedPartPlacesTheWholeTargetAsDesigned) {
  // Part "right" sits 0.2 to the right of the target object's origin; it is seen at P: one unit
  // ahead, turned 90 degrees about y, so P's right axis points along -z.
  MakeEngine(
      R"({"targets": {"right": [{"frame": 1, "position": [0, 0, 1], "rotation": [0, 90, 0]}]}})");
  engine::GameObject& target = engine->CreateGameObject("Triptych");
  // The part looks for a listener on an object above it; with this one present, "Content null"
  // must not be logged.
  target.AddComponent<BaseEventListener>();
  engine::GameObject& part = engine->CreateGameObject("right");
  part.transform().SetParent(&target.transform(), false);
  part.transform().SetLocalPosition({0.2f, 0, 0});
  auto& controller = Controller<MultiTargetPartController>("right", &part);
  LoadAndStart(1);
  RunToCameraFrame(2);

  EXPECT_TRUE(controller.Tracked);
  const engine::Vector3 placed = target.transform().position();
  // The target's origin lies 0.2 against P's right axis. That axis is (0, 0, -1), so the origin is
  // (0, 0, 1) - 0.2 * (0, 0, -1) = (0, 0, 1.2).
  EXPECT_NEAR(placed.x, 0, 1e-5);
  EXPECT_NEAR(placed.y, 0, 1e-5);
  EXPECT_NEAR(placed.z, 1.2f, 1e-5);
  EXPECT_NEAR(part.transform().position().z, 1, 1e-5) << "the part lands on the pose";
  // The target's origin as seen from the part, which is the part's own offset of 0.2 reversed.
  EXPECT_NEAR(controller.relativeContentPosition.x, -0.2f, 1e-6);
  EXPECT_FALSE(log->Contains("Content null"));
}

// The parent has no listener here, and that alone must produce the log line. The Cloud type keeps
// the controller from loading a picture, so nothing but the start of the component is exercised.
TEST_F(ImageTargetCompanionsTest, APartWithoutAListenerAboveLogsContentNull) {
  MakeEngine();
  engine::GameObject& target = engine->CreateGameObject("bare");
  engine::GameObject& part = engine->CreateGameObject("p");
  part.transform().SetParent(&target.transform(), false);
  part.AddComponent<MultiTargetPartController>()->targetType =
      ImageTargetController::TargetType::Cloud;
  engine->RunFrames(1, kFrame);
  EXPECT_TRUE(log->Contains("Content null"));
}

// The setter is a child of the target and acts on its found event: the count goes from 1 to 3 at
// the find. The loss at frame 4 does not put it back to 1.
TEST_F(ImageTargetCompanionsTest, AFoundRaisesTheSimultaneousCountAndALossKeepsIt) {
  MakeEngine(R"({"targets": {"cover": [{"frame": 1}, {"frame": 4, "lost": true}]}})");
  ImageTargetController& cover = Controller("cover");
  engine::GameObject& child = engine->CreateGameObject("setter");
  child.transform().SetParent(&cover.transform(), false);
  child.AddComponent<SimultaneousTargetNumSetter>()->simultaneousTargets = 3;
  LoadAndStart(1);
  EXPECT_EQ(Tracker().simultaneousNum(), 1);
  RunToCameraFrame(2);
  EXPECT_EQ(Tracker().simultaneousNum(), 3);
  RunToCameraFrame(5);
  EXPECT_FALSE(cover.Tracked);
  EXPECT_EQ(Tracker().simultaneousNum(), 3);
}

TEST_F(ImageTargetCompanionsTest, ThePreviewChildIsHiddenAtStart) {
  MakeEngine();
  ImageTargetController& cover = Controller("cover");
  engine::GameObject& preview = engine->CreateGameObject("preview");
  preview.SetTag("TargetPreview");
  preview.transform().SetParent(&cover.transform(), false);
  auto* renderer = preview.AddComponent<engine::MeshRenderer>();
  engine->RunFrames(1, kFrame);
  // Hiding is seen in the renderer being switched off, after the one frame that lets the
  // controller start.
  EXPECT_FALSE(renderer->enabled());
}

// The tree is root with children a and b; a holds "deep" and "target", b holds another "target".
// Two objects carry the tag and two share the name, so each search has a wrong candidate to avoid.
TEST_F(ImageTargetCompanionsTest, ChildrenAreFoundByTagAmongDirectChildrenAndByNameDepthFirst) {
  MakeEngine();
  engine::GameObject& root = engine->CreateGameObject("root");
  auto child = [&](engine::GameObject& parent, const char* name,
                   const char* tag = "Untagged") -> engine::GameObject& {
    engine::GameObject& o = engine->CreateGameObject(name);
    o.SetTag(tag);
    o.transform().SetParent(&parent.transform(), false);
    return o;
  };
  engine::GameObject& a = child(root, "a");
  engine::GameObject& deepMarked = child(a, "deep", "Marker");
  engine::GameObject& b = child(root, "b", "Marker");
  engine::GameObject& target = child(a, "target");
  child(b, "target");

  // "deep" is marked as well but is a grandchild of root, so the tag search must pass over it and
  // return b. Searched from a, it is a direct child and is found.
  EXPECT_EQ(FindChildrenTag::FindGameObjectInChildWithTag(root, "Marker"), &b);
  EXPECT_EQ(FindChildrenTag::FindGameObjectInChildWithTag(a, "Marker"), &deepMarked);
  EXPECT_EQ(FindChildrenTag::FindGameObjectInChildWithTag(root, "Nothing"), nullptr);
  // Depth first means a's branch is finished before b's, so the "target" under a wins. A name with
  // a slash is followed as a path, and a null root gives null.
  EXPECT_EQ(FindChildrenTag::FindChildByRecursion(&root.transform(), "target"),
            &target.transform());
  EXPECT_EQ(FindChildrenTag::FindChildByRecursion(&root.transform(), "a/deep"),
            &deepMarked.transform());
  EXPECT_EQ(FindChildrenTag::FindChildByRecursion(nullptr, "target"), nullptr);
  EXPECT_EQ(FindChildrenTag::FindChildByRecursion(&root.transform(), "none"), nullptr);
}

// The marked pixel sits in a corner of a 3 x 2 texture, so a copy with flipped or swapped axes
// would not compare equal.
TEST_F(ImageTargetCompanionsTest, DeCompressGivesANewTextureWithTheSamePixels) {
  engine::Texture2D source(3, 2);
  source.SetPixel(2, 1, engine::Color(1, 0, 0, 1));
  source.Apply();
  const auto copy = DeCompressTexture2D::DeCompress(source);
  ASSERT_NE(copy.get(), &source);
  EXPECT_EQ(copy->width(), 3);
  EXPECT_EQ(copy->GetPixels32(), source.GetPixels32());
}

}  // namespace
}  // namespace tracking_test
