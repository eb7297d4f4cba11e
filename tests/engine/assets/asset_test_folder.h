/*
 * Gives asset tests a temporary folder of small files, sound and broken, and an engine that reads
 * from it. SetUp registers the Showcase component and writes the files, so a test can go straight
 * to Load with scene JSON that refers to them. Load builds a scene and hands back the error text;
 * Find then fetches the Showcase, whose fields hold what the references turned into.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/codec/opencv_image_codec.h"
#include "backends/codec/rsvg_vector_rasteriser.h"
#include "backends/model/gltf_model_importer.h"
#include "engine/assets/font.h"
#include "engine/assets/video_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/events/scene_event.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"
#include "engine/scene_file/scene_file_reader.h"
#include "platform/storage/file_system.h"
#include "support/temporary_folder.h"
#include "support/triangle_gltf.h"
#include "support/wave_file.h"

namespace engine::asset_tests {

// A component with a field of every asset type and an operation taking one.
class Showcase : public Component {
 public:
  Showcase() : Component(false) {}
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Material> material;
  std::vector<std::shared_ptr<Material>> materials;
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<AudioClip> clip;
  std::shared_ptr<VideoClip> video;
  std::shared_ptr<Font> font;
  SceneEvent onShow;
  // Keeping the argument in a field lets a test see that an event reached the operation.
  void Show(std::shared_ptr<Sprite> shown) { sprite = std::move(shown); }
};

// The names given here are the ones scene JSON uses for the type, its fields and its operation.
// SetUp calls this for every test on the shared registry, so one process may register the type
// many times.
inline void RegisterShowcase(TypeRegistry& r) {
  r.Register<Showcase>("Showcase", "Tests.Showcase")
      .Field("texture", &Showcase::texture)
      .Field("sprite", &Showcase::sprite)
      .Field("material", &Showcase::material)
      .Field("materials", &Showcase::materials)
      .Field("mesh", &Showcase::mesh)
      .Field("clip", &Showcase::clip)
      .Field("video", &Showcase::video)
      .Field("font", &Showcase::font)
      .Field("onShow", &Showcase::onShow)
      .Operation("Show", &Showcase::Show);
}

using Bytes = std::vector<std::uint8_t>;

inline Bytes TextBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A 3 x 1 picture: red, green, blue.
inline Bytes RgbPicture() {
  // Four bytes a pixel, red, green, blue and alpha: 3 x 1 x 4 = 12 values.
  return platform::OpenCvImageCodec()
      .EncodePng({3, 1, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}})
      .Value();
}

inline const Bytes kFontFile = {0, 1, 0, 0, 0, 4, 'h', 'e', 'a', 'd'};
// Parentheses ask for 500 equal bytes; braces would mean a list of two values.
inline const Bytes kVideoFile = Bytes(500, 0x17);

// A shipped assets folder with one file of every kind, and an engine reading from it.
class AssetFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterShowcase(TypeRegistry::Instance());
    // The model names its buffer as a separate file, so triangle.bin has to be written beside it
    // under that name.
    testing_support::TriangleGltf triangle("triangle.bin");
    Write("Images/rgb.png", RgbPicture());
    Write("Images/bar.svg",
          TextBytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
        <rect width="40" height="20" fill="#00FF00"/></svg>)"));
    Write("Images/broken.svg", TextBytes("<svg xmlns=\"http://www.w3.org/2000/svg\" width="));
    Write("Models/triangle.gltf", triangle.Bytes());
    Write("Models/triangle.bin", triangle.buffer);
    testing_support::TriangleGltf broken;
    // Claims four vertices where the buffer holds three, so reading the positions runs past the
    // end.
    broken.json["accessors"][0]["count"] = 4;
    Write("Models/broken.gltf", broken.Bytes());
    // The colour leaves out alpha, which reads as 1. The texture path starts at the assets folder,
    // not at Materials.
    Write("Materials/wood.material", TextBytes(R"({"shader": "Unlit/Texture", "renderQueue": 2450,
                        "properties": {"_Color": [1, 0.5, 0], "_Cutoff": 0.25, "_MainTex": {"texture": "Images/rgb.png"}}})"));
    // Four values in two channels make two frames; 16384 is 0.5 of full scale, in the second
    // channel of the first frame.
    Write("Sounds/beep.wav", testing_support::WaveFile({0, 16384, -16384, 32767}, 2, 8000));
    Write("Sounds/song.mp3", TextBytes("ID3\x03 not really a song"));
    Write("Video/clip.mp4", kVideoFile);
    Write("Fonts/sans.ttf", kFontFile);
    Write("notes.txt", TextBytes("hello"));
  }

  // A failed ASSERT leaves only this function, so the caller carries on with the failure recorded.
  void Write(const std::string& path, const Bytes& bytes) {
    ASSERT_TRUE(platform::CreateFolder((folder / path).parent_path()));
    ASSERT_TRUE(platform::WriteFileBytes(folder / path, bytes));
  }

  // Builds `objects` (scene-file objects) as a new scene, in place of the last; the errors,
  // empty on success.
  std::string Load(const std::string& objects) {
    // The counter gives each load a name of its own: Scene1, then Scene2.
    const std::string name = "Scene" + std::to_string(++scenes_);
    engine.scenes().Register(name,
                             [text = "{\"objects\": [" + objects + "]}"](Engine& e, Scene& scene) {
                               // The builder owns its text by value, so it does not depend on the
                               // argument of Load. Error messages begin with "main.json", which
                               // tests compare literally.
                               return BuildSceneFromJson(e, scene, text, "main.json");
                             });
    return engine.scenes().LoadSceneNow(name);
  }

  Showcase* Find(std::string_view name) {
    GameObject* object = engine.Find(name);
    return object ? object->GetComponent<Showcase>() : nullptr;
  }

  // The folder and the services stand before the engine because it is given their addresses and
  // path. Members are destroyed in reverse order, so the engine goes first.
  testing_support::TemporaryFolder folder;
  platform::OpenCvImageCodec codec;
  platform::RsvgVectorRasteriser rasteriser;
  platform::GltfModelImporter importer;
  Engine engine{{.imageCodec = &codec,
                 .vectorRasteriser = &rasteriser,
                 .modelImporter = &importer,
                 .streamingAssetsPath = folder.path()}};

 private:
  int scenes_ = 0;
};

}  // namespace engine::asset_tests
