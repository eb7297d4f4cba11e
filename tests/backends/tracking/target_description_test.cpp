/*
 * Checks that a target description survives the trip through its byte form, and that reading
 * refuses bytes that are damaged, foreign or senseless. The fixture describes one sample picture
 * and shares the written bytes among its tests, which copy them before changing anything. The
 * remaining tests build a tiny description by hand. They get bad contents past the checksum either
 * by setting it right again after a change to the bytes, or by spoiling the description before it
 * is written.
 */
#include "backends/tracking/target_description.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "backends/tracking/opencv_tracking_library.h"
#include "support/tracking_sequences.h"

namespace platform {
namespace {

class TargetDescriptionTest : public ::testing::Test {
 protected:
  // Runs once before the fixture's first test, so the picture is described a single time. Only the
  // written bytes outlive this method, and TearDownTestSuite deletes them.
  static void SetUpTestSuite() {
    const OpenCvTrackingLibrary library;
    file_ = new std::vector<std::uint8_t>(
        library
            .Describe({.image = ImageOf(SamplePicture("Targets/Poster/left.jpg")),
                       .name = "left",
                       .scale = 0.25f,
                       .uid = "u-7",
                       .meta = "{}"})
            .Write());
  }
  static void TearDownTestSuite() { delete file_; }
  static inline std::vector<std::uint8_t>* file_ = nullptr;
};

TEST_F(TargetDescriptionTest, ReadsBackWhatWasWritten) {
  auto read = TargetDescription::Read(*file_);
  ASSERT_TRUE(read) << read.Error();
  const TargetDescription& d = read.Value();
  EXPECT_EQ(d.name, "left");
  EXPECT_EQ(d.uid, "u-7");
  EXPECT_EQ(d.meta, "{}");
  EXPECT_FLOAT_EQ(d.scale, 0.25f);
  // Taking the larger side makes the check hold for upright and wide pictures alike.
  EXPECT_EQ(std::max(d.features.reference.cols, d.features.reference.rows),
            TargetFeatureSettings{}.referenceLongSide);
  EXPECT_GE(d.features.levels.size(), 3u);
  EXPECT_GT(d.features.KeypointCount(), 300);
  EXPECT_GT(d.features.trackingPoints.size(), 100u) << "following needs no detection on load";
  // Equal bytes also cover what is written but not compared above. This needs Write to give the
  // same output for the same contents each time.
  EXPECT_EQ(d.Write(), *file_) << "writing what was read gives the same bytes";

  const OpenCvTrackingLibrary library;
  auto target = library.CreateImageTargetFromData(*TrackingBuffer::CopyOf(*file_));
  ASSERT_TRUE(target) << target.Error();
  EXPECT_EQ(target.Value()->name(), "left");
  // 560 / 400 is 1.4. The tolerance leaves room for sides rounded to whole pixels.
  EXPECT_NEAR(target.Value()->aspectRatio(), 560.0f / 400.0f, 0.01)
      << "the picture is kept at the reference size";
}

TEST_F(TargetDescriptionTest, RefusesDamagedAndForeignFiles) {
  // Each change works on a fresh copy, so the shared bytes stay intact for the other cases and
  // tests.
  const auto with = [&](auto change) {
    std::vector<std::uint8_t> bytes = *file_;
    change(bytes);
    return bytes;
  };
  // Copies byte by byte because the offset need not be aligned for a 32-bit value. The caller must
  // keep at + 4 within the buffer.
  const auto setU32 = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  // The expected errors also fix the order of the checks. A shortened or lengthened file would
  // fail its checksum too, yet must be reported by its size. The flipped bit leaves the size
  // alone, so only the checksum can find it. The text "format version 3" holds while kVersion is 2
  // and has to move along with it.
  const Case cases[] = {
      {"empty", {}, "not a target description"},
      {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}, "not a target description"},
      {"header cut short", std::vector<std::uint8_t>(file_->begin(), file_->begin() + 12),
       "header is cut short"},
      {"a later version", with([&](auto& b) { setU32(b, 8, TargetDescription::kVersion + 1); }),
       "format version 3"},
      {"truncated", std::vector<std::uint8_t>(file_->begin(), file_->end() - 100), "should hold"},
      {"one byte more", with([](auto& b) { b.push_back(0); }), "should hold"},
      {"a flipped bit", with([](auto& b) { b[b.size() / 2] ^= 0x10; }), "checksum"},
  };
  for (const Case& c : cases) {
    auto read = TargetDescription::Read(c.bytes);
    ASSERT_FALSE(read) << c.what;
    EXPECT_NE(read.Error().find(c.error), std::string::npos) << c.what << ": " << read.Error();
  }
}

// A file changed after writing, with its checksum set right again.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> file, std::size_t at,
                                  std::uint32_t value) {
  // The checksum sits in the last four of the 24 header bytes and covers only what follows the
  // header. The new value must therefore be in place before the sum is taken, and the sum is
  // stored last.
  constexpr std::size_t kCrcAt = 20, kPayloadAt = 24;
  std::memcpy(file.data() + at, &value, 4);
  const auto crc = static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), file.data() + kPayloadAt,
                                                    static_cast<uInt>(file.size() - kPayloadAt)));
  std::memcpy(file.data() + kCrcAt, &crc, 4);
  return file;
}

TEST(TargetDescription, RefusesTextsLongerThanTheirLimit) {
  // The offsets patched below depend on this one-letter name and on the empty uid and meta. Longer
  // texts would shift them.
  TargetDescription d{.name = "x"};
  d.features.reference = cv::Mat(10, 10, CV_8UC1, cv::Scalar(1));
  d.features.levels.push_back({.scale = 1,
                               .keypoints = {cv::KeyPoint(5, 5, 31)},
                               .descriptors = cv::Mat(1, 32, CV_8U, cv::Scalar(0))});
  // The unpatched bytes must be readable, or the refusals below would prove nothing.
  ASSERT_TRUE(TargetDescription::Read(d.Write()));
  // Header (24 bytes), name (4 + 1), uid (4), then the meta's length.
  for (const std::size_t at : {24u, 29u, 33u}) {
    // 0xFFFFFFFF claims a text of almost 4 GiB in a tiny file. Since Patched renews the checksum,
    // the length itself has to be refused.
    auto read = TargetDescription::Read(Patched(d.Write(), at, 0xFFFFFFFFu));
    ASSERT_FALSE(read) << at;
    EXPECT_NE(read.Error().find("cannot be read"), std::string::npos) << read.Error();
  }
}

TEST(TargetDescription, RefusesContentsThatPassTheChecksumButMakeNoSense) {
  // The smallest contents that Read accepts here: a 10 by 10 picture, one level whose single
  // keypoint has one descriptor row, and one tracking point. Both points lie inside the picture.
  const auto valid = [] {
    TargetDescription d{.name = "x", .scale = 1};
    d.features.reference = cv::Mat(10, 10, CV_8UC1, cv::Scalar(1));
    d.features.levels.push_back({.scale = 1,
                                 .keypoints = {cv::KeyPoint(5, 5, 31)},
                                 .descriptors = cv::Mat(1, 32, CV_8U, cv::Scalar(0))});
    d.features.trackingPoints = {{4, 4}};
    return d;
  };
  ASSERT_TRUE(TargetDescription::Read(valid().Write()));
  // Each case spoils one field of an otherwise valid description.
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(TargetDescription&);
    const char* error;
  };
  // Against the 10 by 10 picture, (50, 50) is outside on both axes and (11, 3) only in x. A scale
  // of zero is refused just like a negative one.
  const Case cases[] = {
      {"a keypoint outside the picture",
       [](TargetDescription& d) {
         d.features.levels.front().keypoints.front().pt = {50, 50};
       },
       "level 0"},
      {"a tracking point outside the picture",
       [](TargetDescription& d) {
         d.features.trackingPoints.push_back({11, 3});
       },
       "tracking points"},
      {"no levels", [](TargetDescription& d) { d.features.levels.clear(); }, "level count"},
      {"a negative scale", [](TargetDescription& d) { d.scale = -1; }, "scale"},
      {"a zero scale", [](TargetDescription& d) { d.scale = 0; }, "scale"},
  };
  for (const Case& c : cases) {
    TargetDescription d = valid();
    // Spoiling comes before Write, so the checksum matches the bad contents and only the checks on
    // the values can refuse them.
    c.spoil(d);
    auto read = TargetDescription::Read(d.Write());
    ASSERT_FALSE(read) << c.what;
    EXPECT_NE(read.Error().find(c.error), std::string::npos) << c.what << ": " << read.Error();
  }
}

}  // namespace
}  // namespace platform
