/*
 * Tests how a material stores named properties: which kinds convert into each other, how missing
 * or mismatched ones behave, and what a copy shares with its source. The first value set under a
 * name fixes the kind, and later sets are converted to it or refused. Problems surface as log
 * records and fallback values, so the tests check both the value read and the messages captured by
 * the fixture's sink.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/texture2d.h"
#include "platform/capture_log_sink.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MaterialPropertyType;
using engine::Vector4;

class MaterialTest : public ::testing::Test {
 protected:
  MaterialTest() : log_(std::make_shared<platform::CaptureLogSink>()), scope_(log_) {
    material_.name = "portal";
  }

  // Declared before scope_ because members are initialised in declaration order and scope_ is
  // built from it. Destruction runs in reverse, so the material goes first, while the sink is
  // still alive.
  std::shared_ptr<platform::CaptureLogSink> log_;
  platform::ScopedLogSink scope_;
  Material material_{"Custom/Stencil"};
};

TEST_F(MaterialTest, NumbersReadAsEachOtherAndKeepTheirKind) {
  material_.SetInt("_StencilComp", 3);
  EXPECT_EQ(material_.GetInt("_StencilComp"), 3);
  EXPECT_FLOAT_EQ(material_.GetFloat("_StencilComp"), 3.0f);

  material_.SetFloat("_StencilComp", 8.7f);  // an int property stays an int
  EXPECT_EQ(material_.GetPropertyType("_StencilComp"), MaterialPropertyType::Int);
  // The conversion truncates: 8.7 is stored as 8, where rounding would give 9.
  EXPECT_EQ(material_.GetInt("_StencilComp"), 8);

  material_.SetFloat("_Blend", 0.25f);
  material_.SetInt("_Blend", 1);
  EXPECT_EQ(material_.GetPropertyType("_Blend"), MaterialPropertyType::Float);
  EXPECT_FLOAT_EQ(material_.GetFloat("_Blend"), 1.0f);
  // Converting between int and float is normal use, so it must not log.
  EXPECT_TRUE(log_->Records().empty());
}

TEST_F(MaterialTest, ColoursAndVectorsReadAsEachOther) {
  material_.SetColor("_KeyColor", Color(0.1f, 0.9f, 0.2f, 1.0f));
  EXPECT_EQ(material_.GetVector("_KeyColor"), Vector4(0.1f, 0.9f, 0.2f, 1.0f));
  material_.SetVector("_KeyColor", Vector4(1, 0, 0, 0.5f));
  EXPECT_EQ(material_.GetPropertyType("_KeyColor"), MaterialPropertyType::Color);
  EXPECT_EQ(material_.GetColor("_KeyColor"), Color(1, 0, 0, 0.5f));
  material_.SetColor(Color::red());
  EXPECT_EQ(material_.color(), Color::red());
}

TEST_F(MaterialTest, HasOnlyThePropertiesItWasGiven) {
  EXPECT_FALSE(material_.HasProperty("_SecondTex"));
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  material_.SetTexture("_SecondTex", texture);
  material_.SetMainTexture(texture);
  EXPECT_TRUE(material_.HasProperty("_SecondTex"));
  EXPECT_EQ(material_.GetTexture("_SecondTex"), texture);
  EXPECT_EQ(material_.mainTexture(), texture);
  // The names come back sorted rather than in the order of setting: _SecondTex was set first but
  // is listed second. _MainTex is there because SetMainTexture stores under that name.
  EXPECT_EQ(material_.GetPropertyNames(), (std::vector<std::string>{"_MainTex", "_SecondTex"}));
}

TEST_F(MaterialTest, MissingPropertiesReadAsZeroAndAreLogged) {
  EXPECT_EQ(material_.GetInt("_CullMode"), 0);
  EXPECT_FLOAT_EQ(material_.GetFloat("_Blend"), 0.0f);
  EXPECT_EQ(material_.GetColor("_Color"), Color::clear());
  EXPECT_EQ(material_.GetTexture("_MainTex"), nullptr);
  // Each of the four reads above logs one warning, whatever kind it asked for.
  EXPECT_EQ(log_->Messages(platform::LogLevel::Warning).size(), 4u);
  EXPECT_TRUE(log_->Contains(
      platform::LogLevel::Warning,
      "Material 'portal' with shader 'Custom/Stencil' has no int property '_CullMode'"));
}

TEST_F(MaterialTest, AValueOfAnotherKindIsRefused) {
  material_.SetFloat("_Blend", 0.5f);
  material_.SetTexture("_Blend", std::make_shared<engine::Texture2D>(2, 2));
  material_.SetColor("_Blend", Color::white());
  EXPECT_FLOAT_EQ(material_.GetFloat("_Blend"), 0.5f);
  // The texture and the colour are each refused with one error, and the float keeps its 0.5.
  EXPECT_EQ(log_->Messages(platform::LogLevel::Error).size(), 2u);
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Error,
                             "cannot set the float property '_Blend' to a texture"));

  // Reading as the wrong kind is milder than writing: it yields null and a warning, not an error.
  EXPECT_EQ(material_.GetTexture("_Blend"), nullptr);
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Warning, "'_Blend' is not a texture"));
}

TEST_F(MaterialTest, ACopyHasItsOwnValuesButSharesTextures) {
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  material_.SetMainTexture(texture);
  material_.SetInt("_StencilComp", 3);
  material_.renderQueue = 2450;

  Material copy(material_);
  copy.SetInt("_StencilComp", 8);
  EXPECT_EQ(material_.GetInt("_StencilComp"), 3);
  EXPECT_EQ(copy.GetInt("_StencilComp"), 8);
  EXPECT_EQ(copy.mainTexture(), texture);
  EXPECT_EQ(copy.renderQueue, 2450);
  EXPECT_EQ(copy.shaderName, "Custom/Stencil");
  // The instance ID identifies the object, so it is not copied along with the values.
  EXPECT_NE(copy.GetInstanceID(), material_.GetInstanceID());

  Material other("Other");
  // Unlike the copy constructor, this takes over the property values but leaves the target's
  // shader name alone.
  other.CopyPropertiesFromMaterial(copy);
  EXPECT_EQ(other.GetInt("_StencilComp"), 8);
  EXPECT_EQ(other.shaderName, "Other");
}

}  // namespace
