/*
 * Checks the table of layer names and the bit masks built from it. The names are static state, so
 * a rename in one test would leak into the next; the fixture's destructor puts the default names
 * back. The fixture also installs a capturing log sink, through which the tests see whether bad
 * names and layer numbers were reported.
 */
#include "engine/physics/layer_mask.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/capture_log_sink.h"

namespace {

using engine::LayerMask;

class LayerMaskTest : public ::testing::Test {
 protected:
  LayerMaskTest() : log_(std::make_shared<platform::CaptureLogSink>()), scope_(log_) {}
  ~LayerMaskTest() override { LayerMask::ResetLayerNames(); }

  // Declared before scope_, which is built from it: members are initialised in declaration order.
  std::shared_ptr<platform::CaptureLogSink> log_;
  platform::ScopedLogSink scope_;
};

struct DefaultLayer {
  int layer;
  const char* name;
};

class DefaultLayers : public LayerMaskTest, public ::testing::WithParamInterface<DefaultLayer> {};

TEST_P(DefaultLayers, AreNamedLikeAGameEngine) {
  EXPECT_EQ(LayerMask::LayerToName(GetParam().layer), GetParam().name);
  // Layers 3 and 31 have no name, and an empty name finds no layer, so the way back is skipped for
  // them.
  if (*GetParam().name) {
    EXPECT_EQ(LayerMask::NameToLayer(GetParam().name), GetParam().layer);
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, DefaultLayers,
                         ::testing::Values(DefaultLayer{0, "Default"},
                                           DefaultLayer{1, "TransparentFX"},
                                           DefaultLayer{2, "Ignore Raycast"}, DefaultLayer{3, ""},
                                           DefaultLayer{4, "Water"}, DefaultLayer{5, "UI"},
                                           DefaultLayer{31, ""}));

TEST_F(LayerMaskTest, MasksCombineTheNamedLayers) {
  EXPECT_EQ(LayerMask::GetMask({"Default", "UI"}), (1 << 0) | (1 << 5));
  LayerMask::SetLayerName(31, "Top");
  // Bit 31 is the sign bit of an int, so the expected mask is built unsigned and then cast; it
  // comes out negative.
  EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Top", "Water"}),
            static_cast<int>((1u << 31) | (1u << 4)));
  // Checked before the unknown name below, whose warning would fill the log.
  EXPECT_TRUE(log_->Records().empty());

  EXPECT_EQ(LayerMask::GetMask({"Water", "Nowhere"}), 1 << 4);
  EXPECT_TRUE(log_->Contains(platform::LogLevel::Warning, "no layer is named 'Nowhere'"));
  EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);  // unnamed layers cannot be found by name
}

TEST_F(LayerMaskTest, NamesCanBeChangedAndReset) {
  // The project's own layer, named from the start.
  EXPECT_EQ(LayerMask::NameToLayer("ContentDownloadButton"), 8);
  LayerMask::SetLayerName(9, "Portal");
  EXPECT_EQ(LayerMask::NameToLayer("Portal"), 9);
  LayerMask::SetLayerName(4, "");
  EXPECT_EQ(LayerMask::NameToLayer("Water"), -1);
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Portal"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("ContentDownloadButton"), 8);
}

TEST_F(LayerMaskTest, LayersOutsideTheRangeAreLogged) {
  LayerMask::SetLayerName(32, "Beyond");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::NameToLayer("Beyond"), -1);
  // One error for setting layer 32 and one for reading layer -1.
  EXPECT_EQ(log_->Messages(platform::LogLevel::Error).size(), 2u);
  const LayerMask mask = 1 << 3;
  EXPECT_EQ(static_cast<int>(mask), 8);
}

}  // namespace
