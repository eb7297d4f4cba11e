/*
 * Takes frames from a pool while holding some and releasing others, and compares addresses to see
 * which memory comes back. Shared ownership is the signal: a frame is free once the test has
 * dropped its pointer.
 */
#include "backends/camera/camera_frame_pool.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CameraFramePool, ReusesOnlyFramesNobodyElseHolds) {
  // Two frames are kept for reuse; the third, taken below while both are held, goes beyond that.
  CameraFramePool pool(2);
  std::shared_ptr<const CameraFrame> held = pool.Acquire(4, 2);
  const std::uint8_t* heldPixels = held->rgb.data();
  EXPECT_EQ(held->rgb.size(), 4u * 2 * 3);

  std::shared_ptr<CameraFrame> second = pool.Acquire(4, 2);
  EXPECT_NE(second.get(), held.get()) << "a frame still in use is never handed out again";
  const CameraFrame* secondAddress = second.get();
  const std::uint8_t* secondPixels = second->rgb.data();
  second.reset();
  std::shared_ptr<CameraFrame> again = pool.Acquire(4, 2);
  EXPECT_EQ(again.get(), secondAddress) << "a released frame is filled again";
  EXPECT_EQ(again->rgb.data(), secondPixels) << "in the same memory";

  // Both kept frames are held: a third is made, and not kept past its use.
  std::shared_ptr<CameraFrame> extra = pool.Acquire(4, 2);
  EXPECT_NE(extra.get(), held.get());
  EXPECT_NE(extra.get(), again.get());
  EXPECT_EQ(held->rgb.data(), heldPixels);
  // A weak pointer watches the frame without keeping it alive, so it expires only if the pool
  // holds no pointer either.
  const std::weak_ptr<CameraFrame> extraWatch = extra;
  extra.reset();
  EXPECT_TRUE(extraWatch.expired());
}

TEST(CameraFramePool, AReusedFrameTakesTheNewSize) {
  CameraFramePool pool(1);
  // The result is dropped at once, so the one kept frame is free again. Its 192 bytes must then
  // shrink to 18 for a 2x3 picture.
  pool.Acquire(8, 8);
  std::shared_ptr<CameraFrame> smaller = pool.Acquire(2, 3);
  EXPECT_EQ(smaller->width, 2);
  EXPECT_EQ(smaller->height, 3);
  EXPECT_EQ(smaller->rgb.size(), 2u * 3 * 3);
}

}  // namespace
}  // namespace platform
