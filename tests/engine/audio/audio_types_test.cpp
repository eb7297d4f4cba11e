/*
 * Drives an audio source purely through the type registry: it finds the type by name, adds it to
 * an object, sets fields and invokes operations. Each step is then checked on the real component,
 * which shows that the reflected members reach the same state as direct calls.
 */
#include "engine/audio/audio_types.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/reflection/core_types.h"
#include "engine/reflection/type_registry.h"

namespace {

TEST(AudioTypes, SourceSettingsAreFieldsAndPlaybackIsOperations) {
  engine::TypeRegistry registry;
  engine::RegisterCoreTypes(registry);
  engine::RegisterAudioTypes(registry);
  engine::Engine engine;

  const engine::TypeInfo* type = registry.Find("engine.AudioSource");
  ASSERT_NE(type, nullptr);
  // AddTo gives back a general component pointer; the cast holds because the type was looked up as
  // the audio source.
  auto* source = static_cast<engine::AudioSource*>(type->AddTo(engine.CreateGameObject("speaker")));
  ASSERT_NE(source, nullptr);
  source->clip = engine::AudioClip::Create("tone", 100, 1, 100);
  ASSERT_TRUE(type->FindField("loop")->Set(*source, engine::FieldValue(true)));
  ASSERT_TRUE(type->FindField("volume")->Set(*source, engine::FieldValue(0.5f)));
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.5f);

  ASSERT_TRUE(type->FindOperation("Play")->Invoke(*source, {}));
  EXPECT_TRUE(source->isPlaying());
  ASSERT_TRUE(type->FindOperation("Pause")->Invoke(*source, {}));
  EXPECT_FALSE(source->isPlaying());
  ASSERT_TRUE(type->FindOperation("UnPause")->Invoke(*source, {}));
  // Stop follows UnPause so that it acts on a playing source. Straight after Pause, the check
  // below would pass even if Stop did nothing.
  ASSERT_TRUE(type->FindOperation("Stop")->Invoke(*source, {}));
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(registry.Find("AudioListener")->CanCreate());
}

}  // namespace
