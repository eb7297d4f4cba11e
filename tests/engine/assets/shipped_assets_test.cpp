/*
 * Loads scene objects whose fields refer to shipped files and checks what arrives in a Showcase
 * component. The tests follow a reference through its whole life: file to asset, sharing between
 * references, use as an event argument, writing back to JSON, and the error when it cannot be
 * resolved. Most go through the fixture's Load, which returns an empty text on success. Sharing is
 * checked by comparing shared pointers, which are equal only when they point to the same object,
 * so equal contents would not be enough.
 */
#include "engine/assets/shipped_assets.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "asset_test_folder.h"
#include "engine/reflection/instantiate.h"
#include "engine/render/primitive_mesh.h"
#include "engine/scene_file/scene_file_writer.h"
#include "support/scripted_audio_decoder.h"

namespace engine::asset_tests {
namespace {

// One object without a surrounding list, so a test can append a comma and another object before
// Load adds the brackets. Texture and sprite name the same picture on purpose, and the null holds
// an empty place in the material list.
constexpr const char* kEveryKind =
    R"({"name": "Holder", "components": [{"type": "Showcase", "fields": {
    "texture": {"asset": "Images/rgb.png"},
    "sprite": {"asset": "Images/rgb.png"},
    "material": {"asset": "Models/triangle.gltf#material/0"},
    "materials": [{"asset": "Materials/wood.material"}, null],
    "mesh": {"asset": "Models/triangle.gltf#mesh/0"},
    "clip": {"asset": "Sounds/beep.wav"},
    "video": {"asset": "Video/clip.mp4"},
    "font": {"asset": "Fonts/sans.ttf"}}}]})";

using ShippedAssetsTest = AssetFolderTest;

// A failed ASSERT inside a check returns from that lambda alone, so one missing asset does not
// hide the results for the other fields.
TEST_F(ShippedAssetsTest, EachKindOfAssetIsMadeFromItsFile) {
  ASSERT_EQ(Load(kEveryKind), "");
  Showcase* holder = Find("Holder");
  ASSERT_NE(holder, nullptr);
  struct Case {
    const char* field;
    std::function<void(const Showcase&)> check;
  };
  const std::vector<Case> cases = {
      {"texture",
       [](const Showcase& s) {
         ASSERT_NE(s.texture, nullptr);
         EXPECT_EQ(s.texture->width(), 3);
         EXPECT_EQ(s.texture->height(), 1);
         // Pixel 2 is the last of red, green, blue.
         EXPECT_EQ(Color32(s.texture->GetPixel(2, 0)), Color32(0, 0, 255));
       }},
      {"sprite",
       [](const Showcase& s) {
         ASSERT_NE(s.sprite, nullptr);
         EXPECT_EQ(s.sprite->rect().width, 3.0f);
         EXPECT_EQ(s.sprite->texture(), s.texture)
             << "the sprite draws the one texture of the picture";
       }},
      {"material",
       [](const Showcase& s) {
         ASSERT_NE(s.material, nullptr);
         EXPECT_EQ(s.material->shaderName, "Standard");
         EXPECT_EQ(s.material->color(), (Color{0.25f, 0.5f, 0.75f, 1.0f}));
         EXPECT_EQ(s.material->mainTexture(), nullptr);
       }},
      {"materials",
       [](const Showcase& s) {
         ASSERT_EQ(s.materials.size(), 2u);
         ASSERT_NE(s.materials[0], nullptr);
         EXPECT_EQ(s.materials[0]->shaderName, "Unlit/Texture");
         EXPECT_EQ(s.materials[0]->renderQueue, 2450);
         EXPECT_EQ(s.materials[0]->color(), (Color{1, 0.5f, 0, 1}));
         EXPECT_FLOAT_EQ(s.materials[0]->GetFloat("_Cutoff"), 0.25f);
         EXPECT_EQ(s.materials[0]->mainTexture(), s.texture)
             << "the material names the same picture";
         EXPECT_EQ(s.materials[1], nullptr);
       }},
      {"mesh",
       [](const Showcase& s) {
         ASSERT_NE(s.mesh, nullptr);
         EXPECT_EQ(s.mesh->vertexCount(), 3);
         EXPECT_EQ(s.mesh->triangles(), (std::vector<int>{0, 2, 1}));
         EXPECT_FLOAT_EQ(s.mesh->vertices()[1].z, -0.5f);
         // The engine's face rule must agree with the file's normals.
         Mesh recalculated(*s.mesh);
         recalculated.RecalculateNormals();
         EXPECT_NEAR(recalculated.normals()[0].z, s.mesh->normals()[0].z, 1e-6f);
       }},
      {"clip",
       [](const Showcase& s) {
         ASSERT_NE(s.clip, nullptr);
         EXPECT_EQ(s.clip->channels(), 2);
         // Counted per channel: the file's four values over two channels give 2.
         EXPECT_EQ(s.clip->samples(), 2);
         EXPECT_EQ(s.clip->frequency(), 8000);
         // Frame 0, channel 1 holds 16384, and 16384 / 32768 = 0.5.
         EXPECT_FLOAT_EQ(s.clip->Sample(0, 1), 0.5f);
       }},
      {"video",
       [&](const Showcase& s) {
         ASSERT_NE(s.video, nullptr);
         // The clip carries the file's bytes unchanged, so arbitrary bytes do for a video here.
         EXPECT_EQ(*s.video->bytes, kVideoFile);
         EXPECT_EQ(s.video->originalPath, folder / "Video/clip.mp4");
       }},
      {"font",
       [&](const Showcase& s) {
         ASSERT_NE(s.font, nullptr);
         EXPECT_EQ(*s.font->bytes, kFontFile);
         EXPECT_EQ(s.font->path, folder / "Fonts/sans.ttf");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    c.check(*holder);
  }
}

TEST_F(ShippedAssetsTest, ReferencesToOneAssetShareIt) {
  ASSERT_EQ(Load(std::string(kEveryKind) +
                 R"(, {"name": "Other", "components": [{"type": "Showcase", "fields": {
      "texture": {"asset": "Images/rgb.png"}, "mesh": {"asset": "Models/triangle.gltf#mesh/0"}}}]})"),
            "");
  // Both objects were built in one load; the two references must lead to one texture and one mesh.
  EXPECT_EQ(Find("Holder")->texture, Find("Other")->texture);
  EXPECT_EQ(Find("Holder")->mesh, Find("Other")->mesh);

  GameObject& copy = Instantiate(Find("Holder")->gameObject());
  EXPECT_EQ(copy.GetComponent<Showcase>()->mesh, Find("Holder")->mesh)
      << "copies share their assets";
}

TEST_F(ShippedAssetsTest, TheBuiltInQuadIsThePrimitiveQuad) {
  ASSERT_EQ(Load(R"({"name": "Holder", "components": [{"type": "Showcase", "fields": {
      "mesh": {"asset": "builtin:quad"}}}]})"),
            "");
  const std::shared_ptr<Mesh> quad = Find("Holder")->mesh;
  // Compares addresses: the built-in name must give the very mesh that code gets from
  // PrimitiveMeshOf, not an equal one.
  EXPECT_EQ(quad, PrimitiveMeshOf(PrimitiveShape::Quad)) << "one quad for scenes and components";
  ASSERT_NE(quad, nullptr);
  ASSERT_EQ(quad->vertexCount(), 4);
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(quad->normals()[v].z, -1.0f) << "faces a viewer in front of the page";
    // The corners lie at -0.5 and 0.5, so adding a half gives the texture coordinates 0 and 1,
    // with no axis mirrored.
    EXPECT_FLOAT_EQ(quad->uv()[v].x, quad->vertices()[v].x + 0.5f);
    EXPECT_FLOAT_EQ(quad->uv()[v].y, quad->vertices()[v].y + 0.5f);
  }
}

TEST_F(ShippedAssetsTest, SoundOtherThanWaveGoesThroughTheDecoder) {
  // The fixture's engine has no audio decoder, which wave files do not need but this one does. A
  // find result of 0 means the error begins with this text; what follows is left open.
  ASSERT_EQ(Load(R"({"name": "Holder", "components": [{"type": "Showcase", "fields": {
      "clip": {"asset": "Sounds/song.mp3"}}}]})")
                .find("main.json: Holder: Showcase.clip: asset 'Sounds/song.mp3' of "
                      "the shipped assets folder: no audio decoder"),
            0u);

  testing_support::ScriptedAudioDecoder decoder(
      {.sampleRate = 22050, .channels = 1, .samples = {0.5f, -0.5f, 0.25f}});
  // A second engine on the same folder, since services are handed over at construction. The
  // decoder is declared first and so outlives it.
  Engine withDecoder{{.audioDecoder = &decoder, .streamingAssetsPath = folder.path()}};
  auto clip =
      withDecoder.system<ShippedAssets>().LoadAsset("Sounds/song.mp3", AssetKind::AudioClip);
  ASSERT_TRUE(clip) << clip.Error();
  // The cast relies on the kind asked for above, AudioClip.
  const auto& decoded = static_cast<const AudioClip&>(*clip.Value());
  EXPECT_EQ(decoded.frequency(), 22050);
  EXPECT_EQ(decoded.samples(), 3);
  // One entry shows that the file was decoded once.
  ASSERT_EQ(decoder.files().size(), 1u);
  EXPECT_EQ(decoder.files()[0], TextBytes("ID3\x03 not really a song"))
      << "the file reaches the decoder as it is";
}

TEST_F(ShippedAssetsTest, BrokenReferencesAreLoadErrorsNamingFileObjectFieldAndReference) {
  struct Case {
    const char* field;
    const char* value;
    const char* message;  // after "main.json: Holder: Showcase.<field>"
  };
  // Messages are compared whole, so a change of wording in the loader must be repeated here. The
  // text starts directly after the field name because some errors go deeper: a bad list entry
  // reads "Showcase.materials[1]: ..." and a wrong value type "Showcase.texture.asset: ...". The
  // path with ".." names a file no test writes, yet the expected reason is that it leaves the
  // folder, not that it is missing.
  const std::vector<Case> cases = {
      {"texture", R"({"asset": "Images/missing.png"})",
       ": asset 'Images/missing.png' of the shipped assets folder: no such file"},
      {"texture", R"({"asset": "../outside.png"})",
       ": asset '../outside.png' of the shipped assets folder: the path leads out of the folder"},
      {"mesh", R"({"asset": "Images/rgb.png"})",
       ": asset 'Images/rgb.png' of the shipped assets folder: a picture cannot be a Mesh"},
      {"mesh", R"({"asset": "Models/triangle.gltf#mesh/4"})",
       ": asset 'Models/triangle.gltf#mesh/4' of the shipped assets folder: the model has no "
       "mesh/4 (it has 1)"},
      {"mesh", R"({"asset": "Models/triangle.gltf"})",
       ": asset 'Models/triangle.gltf' of the shipped assets folder: a model's asset is the whole "
       "model or is named by its part: '#mesh/0', '#material/0' or '#texture/0'"},
      {"mesh", R"({"asset": "builtin:cone"})",
       ": asset 'builtin:cone' of the shipped assets folder: no such built-in mesh (there is "
       "\"builtin:quad\")"},
      {"material", R"({"asset": "Models/triangle.gltf#mesh/0"})",
       ": asset 'Models/triangle.gltf#mesh/0' of the shipped assets folder: a model's mesh cannot "
       "be a Material"},
      {"mesh", R"({"asset": "Models/broken.gltf#mesh/0"})",
       ": asset 'Models/broken.gltf#mesh/0' of the shipped assets folder: Triangle POSITION reads "
       "past the end of its buffer view"},
      {"font", R"({"asset": "notes.txt"})",
       ": asset 'notes.txt' of the shipped assets folder: the file's extension names no asset "
       "type"},
      {"texture", R"({"asset": "Images/rgb.png#texture/0"})",
       ": asset 'Images/rgb.png#texture/0' of the shipped assets folder: only models have parts "
       "('#...')"},
      {"texture", R"({"bundle": "rgb"})",
       ": bundle object 'rgb': only a template loaded out of a bundle names objects of its bundle"},
      {"materials", R"([null, {"asset": "Images/missing.png"}])",
       "[1]: asset 'Images/missing.png' of the shipped assets folder: no such file"},
      {"texture", R"({"asset": 3})", ".asset: expects a non-empty text, not number"},
      {"texture", R"({"assets": "Images/rgb.png"})",
       ": unknown key 'assets' in an asset reference"},
      {"texture", R"("Images/rgb.png")",
       ": expects an asset {\"asset\": PATH} or {\"bundle\": NAME}, not string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The opening part ends with the quote that starts the field name. For texture this yields
    // "fields": {"texture": VALUE, and the closing brackets end the fields, the component, the
    // list and the object.
    const std::string error =
        Load(std::string(R"({"name": "Holder", "components": [{"type": "Showcase", "fields": {")") +
             c.field + "\": " + c.value + "}}]}");
    EXPECT_EQ(error, std::string("main.json: Holder: Showcase.") + c.field + c.message);
    // The engine is kept for all cases, so an object left behind by one failure would also show up
    // in the next.
    EXPECT_EQ(engine.Find("Holder"), nullptr) << "nothing of a failed file stays";
  }
}

TEST_F(ShippedAssetsTest, WrittenFilesNameAssetsAsTheyWereRead) {
  ASSERT_EQ(Load(kEveryKind), "");
  Showcase* holder = Find("Holder");
  // Clears a field that had an asset, so the file is written with both a null and a nameless asset
  // in it.
  holder->font = nullptr;
  holder->video = std::make_shared<VideoClip>();  // made in code: no file to name
  const std::string written = WriteObjectJson(holder->gameObject());
  const auto fields = nlohmann::json::parse(written)["components"][0]["fields"];
  EXPECT_EQ(fields["mesh"], nlohmann::json({{"asset", "Models/triangle.gltf#mesh/0"}}));
  // The null entry has to be written too, or the list would come back shorter.
  EXPECT_EQ(fields["materials"],
            nlohmann::json::parse(R"([{"asset": "Materials/wood.material"}, null])"));
  EXPECT_TRUE(fields["video"].is_null()) << "an asset made in code has no file to name";

  // Reads the written text through the template loader instead of a scene. The pointers below
  // match only if the written names lead back to the assets already loaded.
  auto copy = LoadTemplateFromJson(engine, written, "written.json");
  ASSERT_TRUE(copy) << copy.Error();
  const Showcase* read = copy.Value()->root().GetComponent<Showcase>();
  EXPECT_EQ(read->texture, holder->texture);
  EXPECT_EQ(read->sprite, holder->sprite);
  EXPECT_EQ(read->material, holder->material);
  EXPECT_EQ(read->materials, holder->materials);
  EXPECT_EQ(read->mesh, holder->mesh);
  EXPECT_EQ(read->clip, holder->clip);
}

TEST_F(ShippedAssetsTest, SceneEventsPassAssetsToOperations) {
  // The argument is a plain picture path; it becomes a Sprite because that is what Show takes.
  ASSERT_EQ(Load(R"({"name": "Holder", "components": [{"type": "Showcase", "fields": {
      "onShow": [{"target": "Holder:Showcase", "operation": "Show", "argument": {"asset": "Images/rgb.png"}}]}}]})"),
            "");
  Showcase* holder = Find("Holder");
  // Loading only stores the call. The sprite stays null until Invoke runs it.
  ASSERT_EQ(holder->sprite, nullptr);
  holder->onShow.Invoke();
  ASSERT_NE(holder->sprite, nullptr);
  EXPECT_EQ(holder->sprite->texture()->width(), 3);
}

}  // namespace
}  // namespace engine::asset_tests
