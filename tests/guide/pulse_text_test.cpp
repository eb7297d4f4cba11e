#include "guide/pulse_text.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// A text over a picture; frames are 0.1 s long.
class PulseTextTest : public ::testing::Test {
 protected:
  void Build(engine::Color textColor) {
    engine::GameObject& panel = engine.CreateGameObject("Panel");
    image = panel.AddComponent<engine::Image>();
    engine::GameObject& label = engine.CreateGameObject("Hint");
    label.SetActive(false);
    label.transform().SetParent(&panel.transform(), false);
    text = label.AddComponent<engine::Text>();
    text->color = textColor;
    pulse = label.AddComponent<PulseText>();
    label.SetActive(true);
  }
  // The text's opacity over the next frames.
  std::vector<float> Alphas(int frames) {
    std::vector<float> alphas;
    for (int i = 0; i < frames; ++i) {
      engine.RunFrames(1, 0.1);
      alphas.push_back(text->color.a);
    }
    return alphas;
  }

  engine::Engine engine;
  engine::Image* image = nullptr;
  engine::Text* text = nullptr;
  PulseText* pulse = nullptr;
};

TEST_F(PulseTextTest, TheTextBlinksWhileThePictureIsVisibleAndKeepsItsColour) {
  Build(engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(pulse->parentImage.get(), image);
  // 0.5 s wait plus 2 s shown, then a 0.2 s fade out, 2 s hidden, a 0.2 s fade in.
  const std::vector<float> alphas = Alphas(55);
  EXPECT_FLOAT_EQ(alphas[24], 1);
  EXPECT_FLOAT_EQ(alphas[25], 0.5f);
  EXPECT_FLOAT_EQ(alphas[26], 0);
  EXPECT_FLOAT_EQ(alphas[47], 0);
  EXPECT_FLOAT_EQ(alphas[48], 0.5f);
  EXPECT_FLOAT_EQ(alphas[49], 1);
  EXPECT_FLOAT_EQ(text->color.r, 1);
  EXPECT_FLOAT_EQ(text->color.g, 0.5f);
}

TEST_F(PulseTextTest, TheTextFollowsAFadingPictureAndVanishesWithIt) {
  Build(engine::Color::white());
  Alphas(5);
  image->color.a = 0.6f;
  Alphas(2);
  EXPECT_FLOAT_EQ(text->color.a, 0.6f);
  image->color.a = 0.3f;
  Alphas(2);
  EXPECT_FLOAT_EQ(text->color.a, 0.3f);
  image->color.a = 0;
  Alphas(2);
  EXPECT_FLOAT_EQ(text->color.a, 0);
  // Visible again: a new pulse starts with a new half-second wait.
  image->color.a = 1;
  Alphas(30);
}

TEST_F(PulseTextTest, WithoutAPictureNothingHappens) {
  engine::GameObject& label = engine.CreateGameObject("Lonely");
  text = label.AddComponent<engine::Text>();
  label.AddComponent<PulseText>();
  const std::vector<float> alphas = Alphas(40);
  for (float a : alphas) EXPECT_FLOAT_EQ(a, 1);
}

}  // namespace
