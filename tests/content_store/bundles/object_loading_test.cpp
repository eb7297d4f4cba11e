/*
 * Packs ten small objects into one bundle in memory, serves it through a fake web service and
 * loads the objects by name with the engine's bundle system. The fixture downloads and opens the
 * bundle before each test, and its Load helper runs one background load until it ends. The tests
 * then look at the finished request, at the object it holds or at its error text. The last two
 * tests keep weak pointers instead, to see which objects outlive an unload.
 */
#include <gtest/gtest.h>

#include "backends/codec/opencv_image_codec.h"
#include "bundle_test_files.h"
#include "content_store/bundles/asset_bundles.h"
#include "engine/core/transform.h"
#include "platform/storage/file_system.h"
#include "support/fake_web_service.h"
#include "support/scripted_audio_decoder.h"
#include "support/temporary_folder.h"

namespace bundles {
namespace {

using namespace test_files;

// The bundle's name is taken from this address: the part after AssetBundles/ is what the tests
// expect in name() and in error texts.
const std::string kAddress = "http://127.0.0.1:9/Android/AssetBundles/content/magazine/cover";

// A 2 x 2 picture: red, green on the top row; blue, white below.
Bytes Picture() {
  // Four bytes a pixel in the order red, green, blue, alpha, top row first, so 2 x 2 pixels need
  // 16 bytes.
  platform::Image image{2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
  // PNG loses nothing, so the texture test can compare colours exactly.
  return platform::OpenCvImageCodec().EncodePng(image).Value();
}

// Member order matters: the engine is given pointers to the web service and the codec, so both are
// declared before it and destroyed after it. The bundle handle comes last and is let go first.
class ObjectLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The listing test expects this order. Four entries are there to fail on load: broken.png,
    // broken, song.mp3 (no decoder is set) and self. The bundle must still open with them inside,
    // because a bad object fails only its own load.
    const std::vector<BundleEntry> entries = {
        {"Content", BundleObjectKind::Template,
         TextBytes(R"({"name": "Content", "transform": {"localPosition": [0, 1, 0]},
                       "children": [{"name": "VideoPlane"}]})")},
        {"page.png", BundleObjectKind::Texture, Picture()},
        {"clip.mp4", BundleObjectKind::Video, Bytes(1000, 0x42)},
        {"beep.wav", BundleObjectKind::Audio, Wav({0, 16384, -16384, 32767}, 2, 8000)},
        {"notes", BundleObjectKind::Text, TextBytes("hello")},
        {"broken.png", BundleObjectKind::Texture, TextBytes("not a picture")},
        {"broken", BundleObjectKind::Template,
         TextBytes(R"({"name": "X", "components": [{"type": "NoSuchType"}]})")},
        {"song.mp3", BundleObjectKind::Audio, TextBytes("ID3\x03 encoded sound")},
        {"self", BundleObjectKind::Sprite, TextBytes(R"({"texture": "self"})")},
        {"face.otf", BundleObjectKind::Font, TextBytes("OTTO font tables")},
    };
    web.SetResponse(kAddress, {.body = AsString(Bundle(entries))});
    auto request = bundles.Request(kAddress);
    // A fatal assertion in SetUp keeps the test body from running, so the tests can use the bundle
    // without a null check.
    ASSERT_TRUE(engine.RunUntil([&] { return request->isDone(); }, 10));
    ASSERT_NE(request->bundle(), nullptr) << request->error() << request->loadError();
    bundle = request->bundle();
  }

  // Returns the request once it is done, whether it succeeded or failed; progress ends at 1 in
  // both cases. Callers check error() or the object themselves.
  std::shared_ptr<ObjectLoadRequest> Load(std::string_view name) {
    auto request = bundle->LoadAssetAsync(name);
    EXPECT_FALSE(request->isDone()) << "objects load in the background";
    EXPECT_TRUE(engine.RunUntil([&] { return request->isDone(); }, 10));
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
    return request;
  }

  testing_support::TemporaryFolder folder;
  platform::FakeWebService web;
  platform::OpenCvImageCodec codec;
  engine::Engine engine{{.web = &web, .imageCodec = &codec, .persistentDataPath = folder.path()}};
  AssetBundles& bundles = engine.system<AssetBundles>();
  std::shared_ptr<AssetBundle> bundle;
};

TEST_F(ObjectLoadingTest, TheBundleListsItsObjectsInOrder) {
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"Content", "page.png", "clip.mp4", "beep.wav", "notes",
                                      "broken.png", "broken", "song.mp3", "self", "face.otf"}));
  EXPECT_EQ(bundle->name(), "content/magazine/cover");
}

TEST_F(ObjectLoadingTest, ATemplateIsBuiltThroughTheRegistry) {
  auto request = Load("Content");
  ASSERT_TRUE(request->error().empty()) << request->error();
  auto made = request->Get<engine::ObjectTemplate>();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->root().name(), "Content");
  EXPECT_FLOAT_EQ(made->root().transform().localPosition().y, 1.0f);
  ASSERT_EQ(made->root().transform().childCount(), 1);
  EXPECT_EQ(made->root().transform().GetChild(0)->gameObject().name(), "VideoPlane");
  // The same pointer is expected, not an equal copy, though the second request also finishes in
  // the background.
  EXPECT_EQ(Load("Content")->Get<engine::ObjectTemplate>(), made)
      << "a second load gives the same object";
}

TEST_F(ObjectLoadingTest, ATextureKeepsItsPixelsTheRightWayUp) {
  auto texture = Load("page.png")->Get<engine::Texture2D>();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->name, "page.png");
  ASSERT_EQ(texture->width(), 2);
  // Textures count rows from the bottom: the picture's top row is row 1.
  EXPECT_EQ(engine::Color32(texture->GetPixel(0, 1)), engine::Color32(255, 0, 0));
  EXPECT_EQ(engine::Color32(texture->GetPixel(1, 1)), engine::Color32(0, 255, 0));
  EXPECT_EQ(engine::Color32(texture->GetPixel(0, 0)), engine::Color32(0, 0, 255));
}

TEST_F(ObjectLoadingTest, AudioVideoFontAndTextObjects) {
  auto clip = Load("beep.wav")->Get<engine::AudioClip>();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  // Samples are counted per channel: four interleaved values over two channels make 2.
  EXPECT_EQ(clip->samples(), 2);
  EXPECT_EQ(clip->frequency(), 8000);
  // The arguments are sample, then channel. Sample 0 of channel 1 is the second value, 16384 /
  // 32768 = 0.5; sample 1 of channel 0 is the third, -0.5.
  EXPECT_FLOAT_EQ(clip->Sample(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(clip->Sample(1, 0), -0.5f);

  auto video = Load("clip.mp4")->Get<engine::VideoClip>();
  ASSERT_NE(video, nullptr);
  // The video is held in memory and also written to a file that keeps the object's name. The
  // filler bytes are no real video, so loading must not try to decode them.
  EXPECT_EQ(*video->bytes, Bytes(1000, 0x42));
  EXPECT_EQ(video->originalPath.filename(), "clip.mp4");
  auto written = platform::ReadFileBytes(video->originalPath);
  ASSERT_TRUE(written) << written.Error();
  EXPECT_EQ(written.Value(), Bytes(1000, 0x42));

  auto font = Load("face.otf")->Get<engine::Font>();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(*font->bytes, TextBytes("OTTO font tables"));
  EXPECT_EQ(platform::ReadFileBytes(font->path).Value(), TextBytes("OTTO font tables"))
      << "written out for font services";

  EXPECT_EQ(Load("notes")->Get<TextAsset>()->text, "hello");
  // Asking for the wrong type gives null although the load itself succeeded.
  EXPECT_EQ(Load("notes")->Get<engine::Texture2D>(), nullptr) << "an object of another kind";
}

TEST_F(ObjectLoadingTest, FailedLoadsSayWhichObjectAndWhy) {
  struct Case {
    const char* name;
    const char* fragment;
  };
  for (const Case& c :
       {Case{"missing", "has no object \"missing\""}, Case{"broken.png", "\"broken.png\""},
        Case{"broken", "NoSuchType"},
        Case{"song.mp3", "object \"song.mp3\" of bundle content/magazine/cover: no audio decoder"},
        Case{"self", "object \"self\" of bundle content/magazine/cover names itself"}}) {
    auto request = Load(c.name);
    EXPECT_NE(request->error().find(c.fragment), std::string::npos) << request->error();
    EXPECT_EQ(request->Get<engine::ObjectTemplate>(), nullptr);
  }
}

TEST_F(ObjectLoadingTest, EncodedSoundIsDecodedAtLoadThroughTheDecoder) {
  // Two values over two channels, so the clip must report one sample per channel.
  testing_support::ScriptedAudioDecoder decoder(
      {.sampleRate = 44100, .channels = 2, .samples = {0.5f, -0.5f}});
  engine.services().audioDecoder = &decoder;
  auto request = bundles.Request(kAddress);  // bundles take the services when they are opened
  ASSERT_TRUE(engine.RunUntil([&] { return request->isDone(); }, 10));
  ASSERT_NE(request->bundle(), nullptr);
  auto loaded = request->bundle()->LoadAsset("song.mp3");
  ASSERT_TRUE(loaded) << loaded.Error();
  auto clip = ObjectAs<engine::AudioClip>(loaded.Value());
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_EQ(clip->samples(), 1);
  // One call shows that the sound was decoded once, by this load and not already when the bundle
  // was opened.
  ASSERT_EQ(decoder.files().size(), 1u);
  EXPECT_EQ(decoder.files()[0], TextBytes("ID3\x03 encoded sound"))
      << "the bundle keeps the encoded bytes";
}

TEST_F(ObjectLoadingTest, UnloadingAllBundlesLetsGoOfTheirObjects) {
  // Only weak pointers are kept and the requests are gone, so the objects live on because the
  // bundle side holds them.
  std::weak_ptr<engine::Texture2D> texture = Load("page.png")->Get<engine::Texture2D>();
  std::weak_ptr<engine::ObjectTemplate> made = Load("Content")->Get<engine::ObjectTemplate>();
  // No frame runs between this request and the unload, so it is still waiting when its bundle
  // goes.
  auto waiting = bundle->LoadAssetAsync("notes");
  ASSERT_FALSE(texture.expired());
  ASSERT_EQ(bundles.GetAllLoadedAssetBundles().size(), 1u);

  bundles.UnloadAllAssetBundles(true);
  EXPECT_TRUE(bundles.GetAllLoadedAssetBundles().empty());
  EXPECT_FALSE(bundle->isLoaded());
  EXPECT_TRUE(texture.expired());
  EXPECT_TRUE(made.expired());
  EXPECT_TRUE(bundle->GetAllAssetNames().empty());
  EXPECT_FALSE(bundle->LoadAsset("notes"));
  // The waiting request ends with an error on the next frame; it is not left pending for good.
  engine.RunFrames(1);
  ASSERT_TRUE(waiting->isDone());
  EXPECT_NE(waiting->error().find("unloaded"), std::string::npos) << waiting->error();
}

TEST_F(ObjectLoadingTest, UnloadingWithoutTheObjectsKeepsThemLoaded) {
  std::weak_ptr<engine::Texture2D> texture = Load("page.png")->Get<engine::Texture2D>();
  // With false the bundle closes but its loaded objects stay, even though the test holds the
  // texture only weakly.
  bundles.UnloadAllAssetBundles(false);
  EXPECT_FALSE(bundle->isLoaded());
  EXPECT_FALSE(texture.expired());
}

}  // namespace
}  // namespace bundles
