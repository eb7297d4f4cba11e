/*
 * Writes camera calibrations to temporary files, reads them back and scales them to other picture
 * sizes. A constant calibration serves the round trip and the scaling, while the refusals are
 * driven by hand-written YAML in which one thing at a time is wrong. Results carry either a value
 * or an error text, so each test checks which of the two it has before using it.
 */
#include "backends/camera/camera_calibration.h"

#include <gtest/gtest.h>

#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

using testing_support::TemporaryFolder;

// The two focal lengths differ, as do the two centre coordinates, so a reader that swapped x and y
// would be noticed. The camera's numbers are exact in binary, which lets the tests compare them,
// and their halves, with plain equality.
const CameraCalibration kCalibration{
    {640, 480, 610.5, 612.25, 318.5, 243}, {-0.12, 0.05, 0, 0, 0}, 0.21};

TEST(CameraCalibrationFile, WhatIsWrittenReadsBackInEachFormat) {
  TemporaryFolder folder;
  for (const char* name : {"camera.yml", "camera.xml", "camera.json"}) {
    ASSERT_EQ(WriteCameraCalibration(folder / name, kCalibration), "") << name;
    auto read = ReadCameraCalibration(folder / name);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value().camera, kCalibration.camera) << name;
    EXPECT_EQ(read.Value().distortion, kCalibration.distortion) << name;
    EXPECT_DOUBLE_EQ(read.Value().reprojectionError, 0.21) << name;
  }
}

// The size and distortion arguments are whole lines with their keys, so a case can replace or
// leave out an entry; matrix is just the nine numbers, row by row.
std::string Yaml(const std::string& size, const std::string& matrix,
                 const std::string& distortion) {
  return "%YAML:1.0\n---\n" + size + "camera_matrix: !!opencv-matrix\n   rows: 3\n   cols: 3\n" +
         "   dt: d\n   data: [ " + matrix + " ]\n" + distortion;
}

TEST(CameraCalibrationFile, ABadFileIsAnErrorSayingWhatIsWrong) {
  TemporaryFolder folder;
  const std::string size = "image_width: 640\nimage_height: 480\n";
  const std::string matrix = "600., 0., 320., 0., 600., 240., 0., 0., 1.";
  const std::string distortion =
      "distortion_coefficients: !!opencv-matrix\n   rows: 1\n   cols: 5\n   dt: d\n"
      "   data: [ -0.1, 0.02, 0., 0., 0. ]\n";
  struct Case {
    const char* name;
    std::string text, error;
  };
  // In nofocal only the horizontal focal length is zero, which is enough to be refused. In outside
  // the centre's x is 900 in a picture 640 wide.
  const Case cases[] = {
      {"not.yml", "just some words\n", "FileStorage format"},
      {"nosize.yml", Yaml("", matrix, distortion), "image_width and image_height are missing"},
      {"nomatrix.yml", "%YAML:1.0\n---\n" + size, "camera_matrix is missing"},
      {"zerosize.yml", Yaml("image_width: 0\nimage_height: 480\n", matrix, distortion),
       "must be positive"},
      {"twobytwo.yml",
       "%YAML:1.0\n---\n" + size +
           "camera_matrix: !!opencv-matrix\n   rows: 2\n   cols: 2\n   dt: d\n   data: [ 1., 0., "
           "0., 1. ]\n",
       "camera_matrix is not a 3x3 matrix"},
      {"nofocal.yml", Yaml(size, "0., 0., 320., 0., 600., 240., 0., 0., 1.", distortion),
       "no positive focal lengths"},
      {"outside.yml", Yaml(size, "600., 0., 900., 0., 600., 240., 0., 0., 1.", distortion),
       "the principal point lies outside the picture"},
      {"three.yml",
       Yaml(size, matrix,
            "distortion_coefficients: !!opencv-matrix\n   rows: 1\n   cols: 3\n   dt: d\n"
            "   data: [ -0.1, 0.02, 0. ]\n"),
       "distortion_coefficients has 3 values"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(WriteTextFile(folder / c.name, c.text));
    auto read = ReadCameraCalibration(folder / c.name);
    ASSERT_FALSE(read) << c.name;
    // Comparing the position with 0 requires the message to start with the file's full path; the
    // reason may then stand anywhere after it.
    EXPECT_EQ(read.Error().find("camera calibration " + (folder / c.name).string() + ": "), 0u)
        << read.Error();
    EXPECT_NE(read.Error().find(c.error), std::string::npos) << read.Error();
  }
  auto missing = ReadCameraCalibration(folder / "missing.yml");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.Error().find("no such file"), std::string::npos);
  // Without distortion the lens is taken as undistorting.
  ASSERT_TRUE(WriteTextFile(folder / "plain.yml", Yaml(size, matrix, "")));
  auto plain = ReadCameraCalibration(folder / "plain.yml");
  ASSERT_TRUE(plain) << plain.Error();
  EXPECT_FALSE(plain.Value().Distorts());
}

TEST(CameraCalibrationFile, ScalesToPicturesOfTheSameShapeAndRefusesOthers) {
  auto half = kCalibration.For(320, 240);
  ASSERT_TRUE(half) << half.Error();
  // Half the width gives a factor of 0.5 for every value: 610.5 becomes 305.25 and the centre
  // 318.5 becomes 159.25, with no half-pixel shift.
  EXPECT_EQ(half.Value(), (CameraIntrinsics{320, 240, 305.25, 306.125, 159.25, 121.5}));
  EXPECT_EQ(kCalibration.For(640, 480).Value(), kCalibration.camera);
  // 1280x720 is 16:9 against the calibration's 4:3, so no single factor fits both sides.
  auto other = kCalibration.For(1280, 720);
  ASSERT_FALSE(other);
  EXPECT_EQ(other.Error(), "the calibration is for pictures of 640x480, the camera's are 1280x720");
}

}  // namespace
}  // namespace platform
