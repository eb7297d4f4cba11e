/*
 * Exercises the desktop's permissions, sharing and gallery inside temporary folders, with a
 * RecordingUrlOpener that lists the URLs it was asked to open. Permissions are answered from a set
 * of denied names. Sharing writes pictures as PNG files and opens what was shared, and the gallery
 * adds each announced path as a line to a text list in its folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "backends/capture/desktop_permissions.h"
#include "backends/capture/desktop_share.h"
#include "backends/codec/opencv_image_codec.h"
#include "platform/storage/file_system.h"
#include "support/recording_url_opener.h"
#include "support/temporary_folder.h"

namespace platform {
namespace {

TEST(DesktopPermissionsTest, GrantsAllButTheDeniedOnesByFullOrShortName) {
  std::set<std::string> denied;
  // One short and one full name, which must both come back in the form that Check and Request are
  // asked with. The dereference relies on both being known, as an unknown name such as "contacts"
  // gives an empty result.
  for (const char* name : {"microphone", "android.permission.CAMERA"})
    denied.insert(*DesktopPermissions::PermissionFromName(name));
  EXPECT_FALSE(DesktopPermissions::PermissionFromName("contacts"));
  DesktopPermissions permissions(denied);
  EXPECT_EQ(permissions.Check(kMicrophonePermission), PermissionStatus::Denied);
  EXPECT_EQ(permissions.Check(kLocationPermission), PermissionStatus::Granted);
  // The answers stand in the order of the request.
  EXPECT_EQ(permissions.Request({std::string(kCameraPermission), std::string(kStoragePermission)}),
            (std::vector<PermissionStatus>{PermissionStatus::Denied, PermissionStatus::Granted}));
}

TEST(DesktopShareTest, OpensSharedFilesAndPicturesWrittenAsPngThenReportsTheEnd) {
  testing_support::TemporaryFolder folder;
  std::ofstream(folder / "clip.mp4") << "clip";
  RecordingUrlOpener opener;
  OpenCvImageCodec codec;
  DesktopShareService share(opener, codec, folder / "shared");
  // One red and one blue pixel, both opaque. PNG loses nothing, so the bytes read back below must
  // equal these.
  Image picture{.width = 2, .height = 1, .rgba = {255, 0, 0, 255, 0, 0, 255, 255}};
  int finished = 0;
  share.Share({.images = {picture}, .files = {folder / "clip.mp4"}}, [&] { ++finished; });

  // Nothing waits here: the callback has to have run by the time Share returns.
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(opener.OpenedUrls().size(), 2u);
  EXPECT_NE(opener.OpenedUrls()[0].find("clip.mp4"), std::string::npos);
  auto written = ReadFileBytes(folder / "shared" / "Shared_1.png");
  ASSERT_TRUE(written);
  auto decoded = codec.Decode(written.Value());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded.Value().rgba, picture.rgba);
}

TEST(FolderGalleryTest, ListsAnnouncedFilesAndOpensItsFolder) {
  testing_support::TemporaryFolder folder;
  RecordingUrlOpener opener;
  // The test does not create this folder itself; finding the list in it shows that the gallery
  // does.
  FolderGallery gallery(folder / "Orvanta", opener);
  EXPECT_TRUE(gallery.Announce("/photos/a.png"));
  EXPECT_TRUE(gallery.Announce("/photos/b.mp4"));
  auto list = ReadTextFile(folder / "Orvanta" / "gallery.txt");
  ASSERT_TRUE(list);
  EXPECT_EQ(list.Value(), "/photos/a.png\n/photos/b.mp4\n");
  EXPECT_TRUE(gallery.Open());
  ASSERT_EQ(opener.OpenedUrls().size(), 1u);
  EXPECT_NE(opener.OpenedUrls()[0].rfind("/Orvanta"), std::string::npos);
}

TEST(FolderGalleryTest, RecordingsGoToTheirOwnFolderWhenItHasOne) {
  testing_support::TemporaryFolder folder;
  RecordingUrlOpener opener;
  FolderGallery gallery(folder / "Pictures/Orvanta", folder / "Videos/Orvanta", opener);
  EXPECT_EQ(gallery.Folder(), folder / "Pictures/Orvanta");
  EXPECT_EQ(gallery.VideosFolder(), folder / "Videos/Orvanta");
  EXPECT_TRUE(gallery.Announce(folder / "Pictures/Orvanta/a.png"));
  EXPECT_TRUE(gallery.Announce(folder / "Videos/Orvanta/b.mp4"));
  // Each list holds just the one path that lies under its own folder, whereas a gallery with a
  // single folder lists pictures and recordings together.
  auto pictures = ReadTextFile(folder / "Pictures/Orvanta/gallery.txt");
  auto videos = ReadTextFile(folder / "Videos/Orvanta/gallery.txt");
  ASSERT_TRUE(pictures && videos);
  EXPECT_EQ(pictures.Value(), (folder / "Pictures/Orvanta/a.png").string() + "\n");
  EXPECT_EQ(videos.Value(), (folder / "Videos/Orvanta/b.mp4").string() + "\n");
}

}  // namespace
}  // namespace platform
