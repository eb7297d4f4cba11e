/*
 * Checks that the video player can be created and configured by name alone, through the type
 * registry. The types are registered, the player is added to an object through its type
 * information, values are written through field lookups, and the results are read back from the
 * C++ members. The object stays inactive throughout, so the settings are tested as plain data and
 * nothing is played.
 */
#include "engine/video/video_types.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/reflection/core_types.h"
#include "engine/reflection/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "engine/video/video_player.h"

namespace {

TEST(VideoTypes, PlayerSettingsAreFieldsAndPlaybackIsOperations) {
  engine::TypeRegistry registry;
  engine::RegisterCoreTypes(registry);
  engine::RegisterRenderTypes(registry);
  engine::RegisterVideoTypes(registry);
  engine::Engine engine;

  const engine::TypeInfo* type = registry.Find("engine.VideoPlayer");
  ASSERT_NE(type, nullptr);
  auto& object = engine.CreateGameObject("screen");
  object.SetActive(false);
  // AddTo is reached through the type information and not through the class, so the result has to
  // be cast down before its members can be compared.
  auto* player = static_cast<engine::VideoPlayer*>(type->AddTo(object));
  ASSERT_NE(player, nullptr);
  auto* renderer = object.AddComponent<engine::MeshRenderer>();

  const struct {
    const char* field;
    // One value type carries every kind of setting, which is why enums are passed as int and the
    // renderer as a reference to the general Object type.
    engine::FieldValue value;
  } settings[] = {
      {"source", static_cast<int>(engine::VideoSource::Url)},
      {"url", std::string("http://example.com/clip.mp4")},
      {"playOnAwake", false},
      {"isLooping", true},
      {"skipOnDrop", false},
      {"renderMode", static_cast<int>(engine::VideoRenderMode::MaterialOverride)},
      {"targetMaterialRenderer", engine::Ref<engine::Object>(renderer)},
      {"targetMaterialProperty", std::string("_BaseMap")},
      {"audioOutputMode", static_cast<int>(engine::VideoAudioOutputMode::None)},
      {"stallTimeoutSeconds", 2.5},
      {"controlledAudioTrackCount", 0},
  };
  for (const auto& s : settings) {
    const engine::FieldInfo* field = type->FindField(s.field);
    ASSERT_NE(field, nullptr) << s.field;
    // Set reports whether the value was accepted. Its result is checked here for each name, so
    // that a refused type shows up under the field's name and not just as a wrong value below.
    EXPECT_TRUE(field->Set(*player, s.value)) << s.field;
  }
  EXPECT_EQ(player->source, engine::VideoSource::Url);
  EXPECT_EQ(player->url, "http://example.com/clip.mp4");
  EXPECT_FALSE(player->playOnAwake);
  EXPECT_TRUE(player->isLooping);
  EXPECT_FALSE(player->skipOnDrop);
  EXPECT_EQ(player->renderMode, engine::VideoRenderMode::MaterialOverride);
  // The reference went in as an Object and must come out as the same renderer, not a copy or null.
  EXPECT_EQ(player->targetMaterialRenderer.get(), renderer);
  EXPECT_EQ(player->targetMaterialProperty, "_BaseMap");
  EXPECT_EQ(player->audioOutputMode, engine::VideoAudioOutputMode::None);
  EXPECT_DOUBLE_EQ(player->stallTimeoutSeconds, 2.5);
  // Read through a method, unlike the plain members above, although it was set by name in the same
  // way.
  EXPECT_EQ(player->controlledAudioTrackCount(), 0);
  // Operations are only looked up, not invoked; what they do needs a decoder, which this engine is
  // not given.
  for (const char* operation : {"Prepare", "Play", "Pause", "Stop"})
    EXPECT_NE(type->FindOperation(operation), nullptr) << operation;
}

}  // namespace
